#pragma once
// What UI Automation's providers need beyond the MinGW-w64 headers Debian 12 has: the pattern
// interfaces, the ids (uia_ids.h), and the types of the entry
// points we look up in uiautomationcore.dll when a client first asks. Written from Microsoft's
// documentation of the interfaces. uiautomationcoreapi.h is never included: it names a parameter
// `new`, which C++ cannot compile.
#include <windows.h>
#include <ole2.h>

#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include "backend/uia/uia_ids.h"

namespace backend::uia {

// [SECTION] Errors and ids the provider answers with

inline constexpr HRESULT kElementNotEnabled = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80040204);
inline constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);
inline constexpr HRESULT kTimedOut = static_cast<HRESULT>(0x80131505);

// WM_GETOBJECT's object id when a UI Automation client asks for the window's provider.
inline constexpr LONG kRootObjectId = -25;
// The first element of a runtime id whose host window gives the rest of its uniqueness.
inline constexpr int kAppendRuntimeId = 3;

// [SECTION] Pattern interfaces (uiautomationcore.idl's, method for method, in vtable order)

// {54FCB24B-E18E-47A2-B4D3-ECCBE77599A2}
inline constexpr IID kIIDInvokeProvider = {0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
struct IInvokeProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

// {FB8B03AF-3BDF-48D4-BD36-1A65793BE168}
inline constexpr IID kIIDSelectionProvider = {0xfb8b03af, 0x3bdf, 0x48d4, {0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68}};
struct ISelectionProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* can) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* required) = 0;
};

// {2ACAD808-B2D4-452D-A407-91FF1AD167B2}
inline constexpr IID kIIDSelectionItemProvider = {0x2acad808, 0xb2d4, 0x452d, {0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2}};
struct ISelectionItemProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) = 0;
};

// [SECTION] Entry points, looked up at run time (none is linked by name: MinGW has no import library
// for them, and UiaRaiseNotificationEvent is missing before Windows 10 1709 and in Wine 8)

using ReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
using RaisePropertyChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT was, VARIANT now);
using RaiseStructureChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int change, int* runtime_id, int length);
using RaiseNotificationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing, BSTR text, BSTR activity);
using DisconnectProviderFn = HRESULT(WINAPI*)(IRawElementProviderSimple*);
using ClientsAreListeningFn = BOOL(WINAPI*)();

}  // namespace backend::uia
