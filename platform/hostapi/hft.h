// The host function tables: C-ABI records of function pointers, one per
// table name, each led by the version it implements.
//
// Every operation takes the caller's error slot first. The host stores a
// non-zero code there when the operation fails and returns a neutral value;
// nothing else (no exception, no C++ object) comes back across the boundary.
#ifndef PLATFORM_HOSTAPI_HFT_H_
#define PLATFORM_HOSTAPI_HFT_H_

#include <stddef.h>

#include "platform/hostapi/host_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HFTHeader {
  ASUns32 version;  // the version this table implements
  ASUns32 size;     // bytes of the whole record, so callers can tell which entries exist
} HFTHeader;

typedef const HFTHeader* HFT;

typedef struct CoreHFTRec {
  HFTHeader header;
  // The table `name` at `version` or newer, or null when the host has none.
  HFT (*ASExtensionMgrGetHFT)(ASErrorCode* error, ASAtom name, ASUns32 version);
  ASAtom (*ASAtomFromString)(ASErrorCode* error, const char* text);
  // `proc` made callable by the host on behalf of `extension`.
  ASCallback (*ASCallbackCreate)(ASErrorCode* error, ExtensionID extension, ASProc proc);
} CoreHFTRec;

typedef struct AcroSupportHFTRec {
  HFTHeader header;
  // `fileSys` null means the default file system. Only the path type "Cstring"
  // (pathData a NUL-terminated 8-bit path) is known.
  ASPathName (*ASFileSysCreatePathName)(ASErrorCode* error, ASFileSys fileSys, ASAtom pathType,
                                        const void* pathData, const void* mustBeZero);
  void (*ASFileSysReleasePath)(ASErrorCode* error, ASFileSys fileSys, ASPathName path);
  // Whether `table` is still a table this host serves.
  ASBool (*HFTIsValid)(ASErrorCode* error, HFT table);
  // The path's device-independent text ("/C/Docs/x.pdf" on Windows, the
  // POSIX path elsewhere), host memory the caller frees with ASfree; null
  // when it has none. `relativeToThis` must be null.
  char* (*ASFileSysDIPathFromPath)(ASErrorCode* error, ASFileSys fileSys, ASPathName path,
                                   ASPathName relativeToThis);
  ASFileSys (*ASGetDefaultFileSys)(ASErrorCode* error);
  // Frees memory the host allocated for the caller; null is ignored.
  void (*ASfree)(ASErrorCode* error, void* block);
  ASFileSys (*ASFileGetFileSys)(ASErrorCode* error, ASFile file);
  // The file's path object, released by the caller with ASFileSysReleasePath.
  ASPathName (*ASFileAcquirePathName)(ASErrorCode* error, ASFile file);
  // The path as the user reads it, host memory the caller frees with ASfree.
  char* (*ASFileSysDisplayStringFromPath)(ASErrorCode* error, ASFileSys fileSys, ASPathName path);
} AcroSupportHFTRec;

typedef struct CosHFTRec {
  HFTHeader header;
  CosObj (*CosDocGetRoot)(ASErrorCode* error, CosDoc doc);
  // A missing key gives an object of type CosNull.
  CosObj (*CosDictGet)(ASErrorCode* error, CosObj dict, ASAtom key);
  CosType (*CosObjGetType)(ASErrorCode* error, CosObj obj);
  ASBool (*CosBooleanValue)(ASErrorCode* error, CosObj obj);
} CosHFTRec;

// Asks for a document's password; never given by this plug-in.
typedef ASBool (*PDAuthProc)(PDDoc doc);

typedef struct PDModelHFTRec {
  HFTHeader header;
  PDDoc (*PDDocOpen)(ASErrorCode* error, ASPathName path, ASFileSys fileSys, PDAuthProc authProc,
                     ASBool doRepair);
  void (*PDDocClose)(ASErrorCode* error, PDDoc doc);
  CosDoc (*PDDocGetCosDoc)(ASErrorCode* error, PDDoc doc);
  // The file the document was opened from; null for one never saved. Owned
  // by the document.
  ASFile (*PDDocGetFile)(ASErrorCode* error, PDDoc doc);
} PDModelHFTRec;

// The 8-bit format code of ASTextGetEncodedText.
#define kASTextEightBit 2

typedef struct ASExtraHFTRec {
  HFTHeader header;
  // NUL-terminated characters owned by `text`, valid until it is destroyed.
  const char* (*ASTextGetEncodedText)(ASErrorCode* error, ASText text, ASInt32 format);
  void (*ASTextDestroy)(ASErrorCode* error, ASText text);
  // A new text object from 8-bit text in `script` (0: Roman).
  ASText (*ASTextFromScriptText)(ASErrorCode* error, const char* text, ASInt32 script);
} ASExtraHFTRec;

typedef struct PDMetadataHFTRec {
  HFTHeader header;
  // The document's XMP packet as a text object the caller destroys, or null.
  ASText (*PDDocGetXAPMetadata)(ASErrorCode* error, PDDoc doc);
} PDMetadataHFTRec;

typedef struct SandboxHFTRec {
  HFTHeader header;
  ASBool (*SbxAppGetIsSandboxed)(ASErrorCode* error);
  // Starts the named broker program outside the sandbox and answers a handle,
  // valid in the caller's process, to a duplex byte-stream pipe whose other
  // end the broker serves; -1 when it cannot. `exeName` is a NUL-terminated
  // UTF-16 file name without a folder.
  int64_t (*SbxAppLaunchBroker)(ASErrorCode* error, const uint16_t* exeName);
} SandboxHFTRec;

// A position for AVMenuAddMenuItem past every item: the end of the menu.
#define APPEND_MENUITEM 9999

// One file type of an open/save dialog's filter.
typedef struct AVFileDescRec {
  char extension[32];  // without the dot; empty means every file
  ASUns32 macFileType;
  ASUns32 macFileCreator;
} AVFileDescRec;

typedef struct AVFileFilterRec {
  ASText filterDescription;
  AVFileDescRec* fileDescs;
  ASUns16 numFileDescs;
} AVFileFilterRec;

// Flags of the host's open, save and folder dialogs.
#define kAVOpenSaveAllowAllFlag 0x1u
#define kAVOpenSaveAllowMultiple 0x2u

typedef struct AVWindowOpaque* AVWindow;

// Parameters of the host's open, save and folder dialogs; zero-filled by the
// caller, `size` set to the size of the record as the caller knows it.
typedef struct AVOpenSaveDialogParamsRec {
  size_t size;
  ASUns32 flags;
  AVWindow parentWindow;
  ASText windowTitle;
  ASText actionButtonTitle;
  ASText cancelButtonTitle;
  ASFileSys initialFileSys;
  ASPathName initialPathName;
  ASText initialFileName;
  AVFileFilterRec** fileFilters;
  ASUns16 numFileFilters;
  void* settingsComputeEnabledProc;
  void* settingsExecuteProc;
  void* settingsProcData;
} AVOpenSaveDialogParamsRec;

typedef struct AcroViewHFTRec {
  HFTHeader header;
  // The frontmost document view, or null.
  AVDoc (*AVAppGetActiveDoc)(ASErrorCode* error);
  // The host's open dialog. On true: `outPaths` is a host array of
  // `*outCount` path objects, each released with ASFileSysReleasePath and the
  // array freed with ASfree. `ioFilterIndex` may be null.
  ASBool (*AVAppOpenDialog)(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params,
                            ASFileSys* outFileSys, ASPathName** outPaths, ASUns16* outCount,
                            ASUns16* ioFilterIndex);
  // The host's save dialog; on true `*outPath` is the chosen path object.
  ASBool (*AVAppSaveDialog)(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params,
                            ASFileSys* outFileSys, ASPathName* outPath, ASUns16* ioFilterIndex);
  // The host's folder dialog; on true `*outPath` is the chosen folder.
  ASBool (*AVAppChooseFolderDialog)(ASErrorCode* error, const AVOpenSaveDialogParamsRec* params,
                                    ASFileSys* outFileSys, ASPathName* outPath);

  // The document of a view; it stays the host's, open while the view is.
  PDDoc (*AVDocGetPDDoc)(ASErrorCode* error, AVDoc doc);

  // Menus. Acquired menus and items are released by the caller; the host
  // keeps them while they are in the menu bar.
  AVMenubar (*AVAppGetMenubar)(ASErrorCode* error);
  // The menu whose name is `name`, or null.
  AVMenu (*AVMenubarAcquireMenuByName)(ASErrorCode* error, AVMenubar menubar, const char* name);
  ASInt32 (*AVMenuGetNumMenuItems)(ASErrorCode* error, AVMenu menu);
  AVMenuItem (*AVMenuAcquireMenuItemByIndex)(ASErrorCode* error, AVMenu menu, ASInt32 index);
  ASAtom (*AVMenuItemGetName)(ASErrorCode* error, AVMenuItem item);
  // The item's submenu, or null when it has none.
  AVMenu (*AVMenuItemAcquireSubmenu)(ASErrorCode* error, AVMenuItem item);
  void (*AVMenuItemRelease)(ASErrorCode* error, AVMenuItem item);
  AVMenu (*AVMenuNew)(ASErrorCode* error, const char* title, const char* name, ExtensionID owner);
  AVMenuItem (*AVMenuItemNew)(ASErrorCode* error, const char* title, const char* name, AVMenu submenu,
                              ASBool longMenusOnly, char shortcut, AVFlagBits16 flags, AVIcon icon,
                              ExtensionID owner);
  // Inserts `item` before the item at `index`; an index past the end appends.
  void (*AVMenuAddMenuItem)(ASErrorCode* error, AVMenu menu, AVMenuItem item, ASInt32 index);
  void (*AVMenuItemSetExecuteProc)(ASErrorCode* error, AVMenuItem item, ASCallback proc, void* clientData);
  // Copies the title, cut to bufferSize - 1 bytes and NUL-terminated, and
  // answers its length; a null buffer only answers the length.
  ASInt32 (*AVMenuItemGetTitle)(ASErrorCode* error, AVMenuItem item, char* buffer, ASInt32 bufferSize);
  void (*AVMenuRelease)(ASErrorCode* error, AVMenu menu);
} AcroViewHFTRec;

// Tables the plug-in requires but does not call.
typedef struct PDFEditWriteHFTRec {
  HFTHeader header;
} PDFEditWriteHFTRec;
typedef struct PDFEditReadHFTRec {
  HFTHeader header;
} PDFEditReadHFTRec;
typedef struct PDSysFontHFTRec {
  HFTHeader header;
} PDSysFontHFTRec;
typedef struct PagePDEContentHFTRec {
  HFTHeader header;
} PagePDEContentHFTRec;
typedef struct PDSWriteHFTRec {
  HFTHeader header;
} PDSWriteHFTRec;
typedef struct PDSReadHFTRec {
  HFTHeader header;
} PDSReadHFTRec;
typedef struct WinHFTRec {
  HFTHeader header;
} WinHFTRec;
typedef struct AcroColorHFTRec {
  HFTHeader header;
} AcroColorHFTRec;

// What the host hands to the module's setup procedure.
typedef ASBool (*PIHandshakeProcType)(ASUns32 handshakeVersion, void* handshakeData);

// What the handshake fills in: the module's name and its lifecycle callbacks
// (made with ASCallbackCreate from the procedure types of host_types.h).
typedef struct PIHandshakeDataRec {
  ASUns32 handshakeVersion;
  ASAtom extensionName;
  ASCallback exportHFTsCallback;
  ASCallback importReplaceAndRegisterCallback;
  ASCallback initCallback;
  ASCallback unloadCallback;
} PIHandshakeDataRec;

typedef struct PISetupDataRec {
  ASUns32 handshakeVersion;
  ExtensionID extensionID;
  HFT coreHFT;
  // Set by the module when it has a handshake to run; null leaves it out.
  PIHandshakeProcType handshakeCallback;
} PISetupDataRec;

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_HOSTAPI_HFT_H_
