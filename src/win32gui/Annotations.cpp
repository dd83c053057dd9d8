/*
 * Hands names and descriptions of a window or its numbered items to the system's accessibility
 * property service. Both setters go through one helper, which widens the text and sets the
 * property, or clears it when the text is empty. They share one service pointer with the bulk
 * clearing, and nothing is set or cleared when that pointer or the window handle is null.
 */
#include "win32gui/Annotations.h"

#include <ole2.h>
#include <oleacc.h>

#include <vector>

namespace ombrix::win32 {
namespace {

// The property service, made on first use on the window thread; null where
// the system has none.
IAccPropServices* Service() {
    // The static keeps the outcome of a single attempt, null included, so a failure is not retried
    // by later calls.
    static IAccPropServices* service = [] {
        IAccPropServices* made = nullptr;
        const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE means COM already runs on this thread in another mode, so the service
        // can still be asked for.
        if (FAILED(init) && init != RPC_E_CHANGED_MODE) return made;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&made))))
            made = nullptr;
        return made;
    }();
    return service;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    // With an explicit length, n counts no terminating null; the wstring supplies its own.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

bool Annotate(HWND hwnd, const MSAAPROPID& property, const std::string& text, int child) {
    IAccPropServices* service = Service();
    if (!service || !hwnd) return false;
    const DWORD item = child > 0 ? static_cast<DWORD>(child) : static_cast<DWORD>(CHILDID_SELF);
    if (text.empty()) {
        MSAAPROPID ids[] = {property};
        return SUCCEEDED(service->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), item, ids, 1));
    }
    const std::wstring wide = Wide(text);
    return SUCCEEDED(service->SetHwndPropStr(hwnd, static_cast<DWORD>(OBJID_CLIENT), item, property, wide.c_str()));
}

}  // namespace

bool AnnotateName(HWND hwnd, const std::string& text, int child) {
    return Annotate(hwnd, PROPID_ACC_NAME, text, child);
}

bool AnnotateDescription(HWND hwnd, const std::string& text, int child) {
    return Annotate(hwnd, PROPID_ACC_DESCRIPTION, text, child);
}

void ClearAnnotations(HWND hwnd, int children) {
    IAccPropServices* service = Service();
    if (!service || !hwnd) return;
    MSAAPROPID ids[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    // Pass 0 is the window itself, so children = 3 makes four passes.
    for (int child = 0; child <= children; ++child) {
        const DWORD item = child > 0 ? static_cast<DWORD>(child) : static_cast<DWORD>(CHILDID_SELF);
        service->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), item, ids, 2);
    }
}

}  // namespace ombrix::win32
