// The AcroSupport table: path objects, files, device-independent paths, memory.
#include "host/tables/table_server_impl.h"

#include <cstring>

#include "platform/di_path.h"

namespace host::tables {
namespace {

// Only the "Cstring" path type is accepted, with non-null data and a null mustBeZero; anything
// else reports kASErrBadParameter and answers null. The new path counts among the server's live
// paths until it is released.
ASPathName FileSysCreatePathName(ASErrorCode* error, ASFileSys fileSys, ASAtom pathType, const void* pathData,
                                 const void* mustBeZero) {
  return Serve<ASPathName>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    if (pathData == nullptr || mustBeZero != nullptr || AtomName(pathType) != "Cstring") {
      throw HostFailure(kASErrBadParameter);
    }
    return NewPath(static_cast<const char*>(pathData));
  });
}

void FileSysReleasePath(ASErrorCode* error, ASFileSys fileSys, ASPathName path) {
  Serve<int>(error, 0, [&] {
    CheckFileSys(fileSys);
    // Releasing a null path does nothing and reports no error.
    if (path == nullptr) return 0;
    // Live refuses a path that was never handed out or was already released. A double release
    // therefore reports kASErrBadParameter and returns before delete runs.
    Server().paths.erase(Live(Server().paths, path));
    delete path;
    return 0;
  });
}

// A file counts only if it is the file member of a live document that has a path. A document's
// file is refused while its path is empty, as for a document never saved.
PDDocOpaque* DocOfFile(ASFile file) {
  if (file == nullptr) throw HostFailure(kASErrBadParameter);
  for (PDDocOpaque* doc : Server().docs) {
    if (&doc->file == file && !file->path.empty()) return doc;
  }
  throw HostFailure(kASErrBadParameter);
}

ASFileSys FileGetFileSys(ASErrorCode* error, ASFile file) {
  return Serve<ASFileSys>(error, nullptr, [&] {
    DocOfFile(file);
    return &Server().defaultFileSys;
  });
}

// The answer is a new live path, separate from the document's file, and goes back through
// ASFileSysReleasePath.
ASPathName FileAcquirePathName(ASErrorCode* error, ASFile file) {
  return Serve<ASPathName>(error, nullptr, [&] { return NewPath(DocOfFile(file)->file.path); });
}

char* FileSysDisplayStringFromPath(ASErrorCode* error, ASFileSys fileSys, ASPathName path) {
  return Serve<char*>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    const std::string& text = Live(Server().paths, path)->path;
    // The block is registered in blocks so that ASfree accepts it. A failed malloc becomes
    // bad_alloc, which Serve reports as kASErrNoMemory.
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, text.c_str(), text.size() + 1);
    Server().blocks.insert(block);
    return block;
  });
}

void Free(ASErrorCode* error, void* block) {
  Serve<int>(error, 0, [&] {
    if (block == nullptr) return 0;
    // Only blocks in the set are freed. An unknown or already freed pointer reports
    // kASErrBadParameter and is left alone.
    if (Server().blocks.erase(block) == 0) throw HostFailure(kASErrBadParameter);
    std::free(block);
    return 0;
  });
}

// A table is valid only if it is one of the server's headers and its version is not 0. A table
// withheld with version 0 answers 0.
ASBool IsValid(ASErrorCode* error, HFT table) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool {
    for (const HFTHeader* header : Server().headers) {
      if (header == table && header->version != 0) return 1;
    }
    return 0;
  });
}

char* DIPathFromPath(ASErrorCode* error, ASFileSys fileSys, ASPathName path, ASPathName relativeToThis) {
  return Serve<char*>(error, nullptr, [&] {
    CheckFileSys(fileSys);
    // Only conversion without a base path is served; any relativeToThis is refused.
    if (relativeToThis != nullptr) throw HostFailure(kASErrBadParameter);
    const std::string di = platform::DIPathFromNative(PathOf(path));
    char* text = static_cast<char*>(NewBlock(di.size() + 1));
    // The copy includes the terminating null, hence size() + 1.
    std::memcpy(text, di.c_str(), di.size() + 1);
    return text;
  });
}

ASFileSys GetDefaultFileSys(ASErrorCode* error) {
  return Serve<ASFileSys>(error, nullptr, [&] { return &Server().defaultFileSys; });
}

}  // namespace

// Init sets the header's version and size and registers it before the entries are filled in.
void InstallAcroSupport(TableServer::Impl& s) {
  Init(s, s.acroSupport);
  s.acroSupport.ASFileSysCreatePathName = &FileSysCreatePathName;
  s.acroSupport.ASFileSysReleasePath = &FileSysReleasePath;
  s.acroSupport.HFTIsValid = &IsValid;
  s.acroSupport.ASFileSysDIPathFromPath = &DIPathFromPath;
  s.acroSupport.ASGetDefaultFileSys = &GetDefaultFileSys;
  s.acroSupport.ASfree = &Free;
  s.acroSupport.ASFileGetFileSys = &FileGetFileSys;
  s.acroSupport.ASFileAcquirePathName = &FileAcquirePathName;
  s.acroSupport.ASFileSysDisplayStringFromPath = &FileSysDisplayStringFromPath;
}

}  // namespace host::tables
