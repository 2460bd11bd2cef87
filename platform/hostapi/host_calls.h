// The host operations as the plug-in calls them. Each stub calls through the
// imported table and raises a reported host error inside this module.
#ifndef PLATFORM_HOSTAPI_HOST_CALLS_H_
#define PLATFORM_HOSTAPI_HOST_CALLS_H_

#include <type_traits>

#include "platform/hostapi/hft.h"
#include "platform/hostapi/host_error.h"
#include "platform/hostapi/module_tables.h"

namespace hostapi {

// Whether the host's record holds `entry`: a table of an older, shorter
// layout simply ends before it.
template <typename Rec, typename Fn>
bool HasEntry(const Rec* rec, Fn Rec::*entry) {
  const auto offset = reinterpret_cast<const char*>(&(rec->*entry)) - reinterpret_cast<const char*>(rec);
  return static_cast<std::size_t>(offset) + sizeof(Fn) <= rec->header.size && rec->*entry != nullptr;
}

template <typename Rec, typename R, typename... P, typename... A>
R CallHost(R (*Rec::*entry)(ASErrorCode*, P...), A... args) {
  const Rec* rec = TableRecord<Rec>();
  if (rec == nullptr || !HasEntry(rec, entry)) Raise(kASErrNoOperation);
  ASErrorCode error = kASErrNone;
  if constexpr (std::is_void_v<R>) {
    (rec->*entry)(&error, args...);
    if (error != kASErrNone) Raise(error);
  } else {
    R result = (rec->*entry)(&error, args...);
    if (error != kASErrNone) Raise(error);
    return result;
  }
}

}  // namespace hostapi

// Core
inline HFT ASExtensionMgrGetHFT(ASAtom name, ASUns32 version) {
  return hostapi::CallHost(&CoreHFTRec::ASExtensionMgrGetHFT, name, version);
}
inline ASAtom ASAtomFromString(const char* text) {
  return hostapi::CallHost(&CoreHFTRec::ASAtomFromString, text);
}
inline ASCallback ASCallbackCreate(ExtensionID extension, ASProc proc) {
  return hostapi::CallHost(&CoreHFTRec::ASCallbackCreate, extension, proc);
}

// AcroSupport
inline ASPathName ASFileSysCreatePathName(ASFileSys fileSys, ASAtom pathType, const void* pathData,
                                          const void* mustBeZero) {
  return hostapi::CallHost(&AcroSupportHFTRec::ASFileSysCreatePathName, fileSys, pathType, pathData, mustBeZero);
}
inline void ASFileSysReleasePath(ASFileSys fileSys, ASPathName path) {
  hostapi::CallHost(&AcroSupportHFTRec::ASFileSysReleasePath, fileSys, path);
}
inline ASBool HFTIsValid(HFT table) {
  return hostapi::CallHost(&AcroSupportHFTRec::HFTIsValid, table);
}
inline char* ASFileSysDIPathFromPath(ASFileSys fileSys, ASPathName path, ASPathName relativeToThis) {
  return hostapi::CallHost(&AcroSupportHFTRec::ASFileSysDIPathFromPath, fileSys, path, relativeToThis);
}
inline ASFileSys ASGetDefaultFileSys() {
  return hostapi::CallHost(&AcroSupportHFTRec::ASGetDefaultFileSys);
}
inline void ASfree(void* block) {
  hostapi::CallHost(&AcroSupportHFTRec::ASfree, block);
}
inline ASFileSys ASFileGetFileSys(ASFile file) {
  return hostapi::CallHost(&AcroSupportHFTRec::ASFileGetFileSys, file);
}
inline ASPathName ASFileAcquirePathName(ASFile file) {
  return hostapi::CallHost(&AcroSupportHFTRec::ASFileAcquirePathName, file);
}
inline char* ASFileSysDisplayStringFromPath(ASFileSys fileSys, ASPathName path) {
  return hostapi::CallHost(&AcroSupportHFTRec::ASFileSysDisplayStringFromPath, fileSys, path);
}

// Cos
inline CosObj CosDocGetRoot(CosDoc doc) {
  return hostapi::CallHost(&CosHFTRec::CosDocGetRoot, doc);
}
inline CosObj CosDictGet(CosObj dict, ASAtom key) {
  return hostapi::CallHost(&CosHFTRec::CosDictGet, dict, key);
}
inline CosType CosObjGetType(CosObj obj) {
  return hostapi::CallHost(&CosHFTRec::CosObjGetType, obj);
}
inline ASBool CosBooleanValue(CosObj obj) {
  return hostapi::CallHost(&CosHFTRec::CosBooleanValue, obj);
}

// PDModel
inline PDDoc PDDocOpen(ASPathName path, ASFileSys fileSys, PDAuthProc authProc, ASBool doRepair) {
  return hostapi::CallHost(&PDModelHFTRec::PDDocOpen, path, fileSys, authProc, doRepair);
}
inline void PDDocClose(PDDoc doc) {
  hostapi::CallHost(&PDModelHFTRec::PDDocClose, doc);
}
inline CosDoc PDDocGetCosDoc(PDDoc doc) {
  return hostapi::CallHost(&PDModelHFTRec::PDDocGetCosDoc, doc);
}
inline ASFile PDDocGetFile(PDDoc doc) {
  return hostapi::CallHost(&PDModelHFTRec::PDDocGetFile, doc);
}

// ASExtra
inline const char* ASTextGetEncodedText(ASText text, ASInt32 format) {
  return hostapi::CallHost(&ASExtraHFTRec::ASTextGetEncodedText, text, format);
}
inline void ASTextDestroy(ASText text) {
  hostapi::CallHost(&ASExtraHFTRec::ASTextDestroy, text);
}
inline ASText ASTextFromScriptText(const char* text, ASInt32 script) {
  return hostapi::CallHost(&ASExtraHFTRec::ASTextFromScriptText, text, script);
}

// AcroView
inline AVDoc AVAppGetActiveDoc() {
  return hostapi::CallHost(&AcroViewHFTRec::AVAppGetActiveDoc);
}
inline ASBool AVAppOpenDialog(const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                              ASPathName** outPaths, ASUns16* outCount, ASUns16* ioFilterIndex) {
  return hostapi::CallHost(&AcroViewHFTRec::AVAppOpenDialog, params, outFileSys, outPaths, outCount,
                       ioFilterIndex);
}
inline ASBool AVAppSaveDialog(const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                              ASPathName* outPath, ASUns16* ioFilterIndex) {
  return hostapi::CallHost(&AcroViewHFTRec::AVAppSaveDialog, params, outFileSys, outPath, ioFilterIndex);
}
inline ASBool AVAppChooseFolderDialog(const AVOpenSaveDialogParamsRec* params, ASFileSys* outFileSys,
                                      ASPathName* outPath) {
  return hostapi::CallHost(&AcroViewHFTRec::AVAppChooseFolderDialog, params, outFileSys, outPath);
}
inline PDDoc AVDocGetPDDoc(AVDoc doc) {
  return hostapi::CallHost(&AcroViewHFTRec::AVDocGetPDDoc, doc);
}
inline AVMenubar AVAppGetMenubar() {
  return hostapi::CallHost(&AcroViewHFTRec::AVAppGetMenubar);
}
inline AVMenu AVMenubarAcquireMenuByName(AVMenubar menubar, const char* name) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenubarAcquireMenuByName, menubar, name);
}
inline ASInt32 AVMenuGetNumMenuItems(AVMenu menu) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuGetNumMenuItems, menu);
}
inline AVMenuItem AVMenuAcquireMenuItemByIndex(AVMenu menu, ASInt32 index) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuAcquireMenuItemByIndex, menu, index);
}
inline ASAtom AVMenuItemGetName(AVMenuItem item) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuItemGetName, item);
}
inline AVMenu AVMenuItemAcquireSubmenu(AVMenuItem item) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuItemAcquireSubmenu, item);
}
inline void AVMenuItemRelease(AVMenuItem item) {
  hostapi::CallHost(&AcroViewHFTRec::AVMenuItemRelease, item);
}
inline AVMenu AVMenuNew(const char* title, const char* name, ExtensionID owner) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuNew, title, name, owner);
}
inline AVMenuItem AVMenuItemNew(const char* title, const char* name, AVMenu submenu, ASBool longMenusOnly,
                                char shortcut, AVFlagBits16 flags, AVIcon icon, ExtensionID owner) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuItemNew, title, name, submenu, longMenusOnly, shortcut, flags,
                       icon, owner);
}
inline void AVMenuAddMenuItem(AVMenu menu, AVMenuItem item, ASInt32 index) {
  hostapi::CallHost(&AcroViewHFTRec::AVMenuAddMenuItem, menu, item, index);
}
inline void AVMenuItemSetExecuteProc(AVMenuItem item, ASCallback proc, void* clientData) {
  hostapi::CallHost(&AcroViewHFTRec::AVMenuItemSetExecuteProc, item, proc, clientData);
}
inline ASInt32 AVMenuItemGetTitle(AVMenuItem item, char* buffer, ASInt32 bufferSize) {
  return hostapi::CallHost(&AcroViewHFTRec::AVMenuItemGetTitle, item, buffer, bufferSize);
}
inline void AVMenuRelease(AVMenu menu) {
  hostapi::CallHost(&AcroViewHFTRec::AVMenuRelease, menu);
}

// PDMetadata
inline ASText PDDocGetXAPMetadata(PDDoc doc) {
  return hostapi::CallHost(&PDMetadataHFTRec::PDDocGetXAPMetadata, doc);
}

// SandboxHFT (optional)
inline ASBool SbxAppGetIsSandboxed() {
  return hostapi::CallHost(&SandboxHFTRec::SbxAppGetIsSandboxed);
}
inline int64_t SbxAppLaunchBroker(const uint16_t* exeName) {
  return hostapi::CallHost(&SandboxHFTRec::SbxAppLaunchBroker, exeName);
}

#endif  // PLATFORM_HOSTAPI_HOST_CALLS_H_
