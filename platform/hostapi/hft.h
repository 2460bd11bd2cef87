// The host function tables: C-ABI records of function pointers, one per
// table name, each led by the version it implements.
//
// Every operation takes the caller's error slot first. The host stores a
// non-zero code there when the operation fails and returns a neutral value;
// nothing else (no exception, no C++ object) comes back across the boundary.
#ifndef PLATFORM_HOSTAPI_HFT_H_
#define PLATFORM_HOSTAPI_HFT_H_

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
} PDModelHFTRec;

// The 8-bit format code of ASTextGetEncodedText.
#define kASTextEightBit 2

typedef struct ASExtraHFTRec {
  HFTHeader header;
  // NUL-terminated characters owned by `text`, valid until it is destroyed.
  const char* (*ASTextGetEncodedText)(ASErrorCode* error, ASText text, ASInt32 format);
  void (*ASTextDestroy)(ASErrorCode* error, ASText text);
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

typedef struct AcroViewHFTRec {
  HFTHeader header;
  // The frontmost document view, or null.
  AVDoc (*AVAppGetActiveDoc)(ASErrorCode* error);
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
