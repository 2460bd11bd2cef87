// The Cos table: the objects of an open document.
#include "host/tables/table_server_impl.h"

namespace host::tables {
namespace {

// A CosObj handle is a CosNode address, cast. Only null is refused, with kASErrBadParameter.
CosNode* Node(CosObj obj) {
  if (obj == nullptr) throw HostFailure(kASErrBadParameter);
  return reinterpret_cast<CosNode*>(obj);
}

CosObj Handle(CosNode* node) {
  return reinterpret_cast<CosObj>(node);
}

CosObj DocGetRoot(ASErrorCode* error, CosDoc cosDoc) {
  return Serve<CosObj>(error, nullptr, [&] {
    // A CosDoc handle is the PDDocOpaque address that PDDocGetCosDoc hands out, so it is checked
    // against the live documents.
    PDDocOpaque* doc = Live(Server().docs, reinterpret_cast<PDDocOpaque*>(cosDoc));
    return Handle(doc->doc->Root());
  });
}

CosObj DictGet(ASErrorCode* error, CosObj dict, ASAtom key) {
  return Serve<CosObj>(error, nullptr, [&] { return Handle(Node(dict)->DictGet(AtomName(key))); });
}

CosType ObjGetType(ASErrorCode* error, CosObj obj) {
  // On failure this answers CosNull.
  return Serve<CosType>(error, CosNull, [&] { return Node(obj)->Type(); });
}

ASBool BooleanValue(ASErrorCode* error, CosObj obj) {
  return Serve<ASBool>(error, 0, [&]() -> ASBool { return Node(obj)->BooleanValue() ? 1 : 0; });
}

}  // namespace

void InstallCos(TableServer::Impl& s) {
  Init(s, s.cos);
  s.cos.CosDocGetRoot = &DocGetRoot;
  s.cos.CosDictGet = &DictGet;
  s.cos.CosObjGetType = &ObjGetType;
  s.cos.CosBooleanValue = &BooleanValue;
}

}  // namespace host::tables
