#pragma once
// What a screen reader is told about a window beyond what the window itself
// says: names and descriptions set through the system's accessibility
// property service (Dynamic Annotation). Where the system has no such
// service, nothing is set and the calls say so.
#include <string>

#include "platform/win32/Win.h"

namespace ombrix::win32 {

// Sets the name or the description of `hwnd`, or of its item `child`
// (numbered from 1; 0: the window itself), in the system code page. An empty
// text takes back what was set. False where the service is missing or
// refuses it.
bool AnnotateName(HWND hwnd, const std::string& text, int child = 0);
bool AnnotateDescription(HWND hwnd, const std::string& text, int child = 0);
// Takes back every annotation of `hwnd`; call it before the window goes.
void ClearAnnotations(HWND hwnd, int children = 0);

}  // namespace ombrix::win32
