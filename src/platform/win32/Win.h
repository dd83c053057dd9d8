#pragma once
// The Windows headers as the Windows program, its platform layer and its test
// and benchmark tools use them: ANSI functions, no min/max macros, and none
// of the macros that would rename the program's own functions.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <cderr.h>
#include <commdlg.h>
#include <shellapi.h>
#undef MessageBox
#undef ReplaceFile
