#pragma once
// The Windows headers as this program uses them: ANSI functions, and none of
// the macros that would rename the program's own functions.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#undef MessageBox
#undef ReplaceFile
