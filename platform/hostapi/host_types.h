// Basic C-ABI types shared by the host and its plug-in modules.
#ifndef PLATFORM_HOSTAPI_HOST_TYPES_H_
#define PLATFORM_HOSTAPI_HOST_TYPES_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Host booleans are 16 bits wide; only those 16 bits are ever tested.
typedef uint16_t ASBool;
typedef int32_t ASInt32;
typedef uint32_t ASUns32;

// Atoms are small host-assigned numbers; 0 is never a valid atom.
typedef ASUns32 ASAtom;
#define ASAtomNull ((ASAtom)0)

// Objects the host owns; the plug-in only holds and passes them back.
typedef struct ASTextOpaque* ASText;
typedef struct ASPathNameOpaque* ASPathName;
typedef struct ASFileSysOpaque* ASFileSys;
typedef struct PDDocOpaque* PDDoc;
typedef struct CosDocOpaque* CosDoc;
typedef struct CosObjOpaque* CosObj;
typedef struct ExtensionIDOpaque* ExtensionID;
typedef struct AVDocOpaque* AVDoc;
typedef struct ASFileOpaque* ASFile;
typedef struct AVMenubarOpaque* AVMenubar;
typedef struct AVMenuOpaque* AVMenu;
typedef struct AVMenuItemOpaque* AVMenuItem;
typedef struct AVIconOpaque* AVIcon;
typedef uint16_t AVFlagBits16;

// A procedure of a module made callable by the host: the host keeps the
// procedure with the extension that owns it and calls it through this handle.
typedef struct ASCallbackOpaque* ASCallback;
// Any procedure, as handed to ASCallbackCreate; the host casts it back to the
// type of the slot it was put in.
typedef void (*ASProc)(void);

// A menu item's execute procedure.
typedef void (*AVExecuteProc)(void* clientData);

// The four lifecycle procedures a module hands over in its handshake.
typedef ASBool (*PIExportHFTsProcType)(void);
typedef ASBool (*PIImportReplaceAndRegisterProcType)(void);
typedef ASBool (*PIInitProcType)(void);
typedef ASBool (*PIUnloadProcType)(void);
typedef uint16_t ASUns16;

// A host operation that fails stores one of these in its error slot and
// leaves the slot untouched on success.
typedef ASInt32 ASErrorCode;
enum {
  kASErrNone = 0,
  kASErrGeneral = 1,
  kASErrNoMemory = 2,
  kASErrBadParameter = 3,
  kASErrFileOpen = 4,      // missing or unreadable file
  kASErrBadPDF = 5,        // not a PDF, or damaged beyond repair
  kASErrNeedPassword = 6,  // the document opens only with a password
  kASErrBadObject = 7,     // a damaged object, or one of the wrong type
  kASErrNoModel = 8,       // this host build cannot open documents
  kASErrNoOperation = 9    // the imported table lacks the operation
};

// Types of Cos objects as CosObjGetType reports them.
typedef ASInt32 CosType;
enum { CosNull = 0, CosInteger, CosFixed, CosBoolean, CosName, CosString, CosDict, CosArray, CosStream };

// The only handshake version either side speaks (2.0).
#define HOST_HANDSHAKE_V0200 0x00020000u

// Called by the host after PlugInMain with the handshake version and the
// host's setup data; answers whether the module can be loaded.
typedef ASBool (*PISetupSDKProcType)(ASUns32 handshakeVersion, void* sdkData);

// The one symbol a plug-in module exports.
typedef ASBool (*PlugInMainProcType)(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion,
                                     PISetupSDKProcType* setupProc);

#define PLUGIN_MAIN_SYMBOL "PlugInMain"

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_HOSTAPI_HOST_TYPES_H_
