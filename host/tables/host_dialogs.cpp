/*
 * Turns a plug-in's open/save dialog record into a DialogRequest of plain strings, hands that
 * request to the UI driver's VuiPick, and turns its result into a DialogAnswer. The picker only
 * points at the request's strings, so the request must outlive the VuiPick call.
 */
#include "host/tables/host_dialogs.h"

#include <cstring>

#include "host/model/host_failure.h"

namespace host {
DialogRequest ReadDialogParams(int32_t kind, const AVOpenSaveDialogParamsRec* params,
                               const std::function<std::string(ASText)>& textOf,
                               const std::function<std::string(ASPathName)>& pathOf) {
  // The size check refuses records smaller than the host's struct before any field past that size
  // is read.
  if (params == nullptr || params->size < sizeof(AVOpenSaveDialogParamsRec))
    throw HostFailure(kASErrBadParameter);
  DialogRequest request;
  request.kind = kind;
  request.flags = params->flags;
  if (params->windowTitle != nullptr) {
    request.hasTitle = true;
    request.title = textOf(params->windowTitle);
  }
  if (params->initialPathName != nullptr) {
    request.hasInitialFolder = true;
    request.initialFolder = pathOf(params->initialPathName);
  }
  if (params->initialFileName != nullptr) {
    request.hasInitialName = true;
    request.initialName = textOf(params->initialFileName);
  }
  std::string filter;
  // A null filter array means no filters, even when numFileFilters is nonzero.
  for (ASUns16 i = 0; params->fileFilters != nullptr && i < params->numFileFilters; ++i) {
    const AVFileFilterRec* record = params->fileFilters[i];
    if (record == nullptr || (record->numFileDescs > 0 && record->fileDescs == nullptr)) {
      throw HostFailure(kASErrBadParameter);
    }
    std::string patterns;
    for (ASUns16 d = 0; d < record->numFileDescs; ++d) {
      const AVFileDescRec& descriptor = record->fileDescs[d];
      // The extension field is a fixed array that may lack a terminator, so strnlen stops at its
      // end.
      const std::string extension(descriptor.extension,
                                  strnlen(descriptor.extension, sizeof(descriptor.extension)));
      if (!patterns.empty()) patterns += ';';
      // For example, extensions "pdf" and "" give "*.pdf;*.*".
      patterns += extension.empty() ? "*.*" : "*." + extension;
    }
    const std::string description =
        record->filterDescription != nullptr ? textOf(record->filterDescription) : "";
    filter += description + "|" + patterns + "|";
  }
  // Each filter adds "desc|patterns|" and one more bar closes the list. A single filter "Docs"
  // with "pdf" gives "Docs|*.pdf||", and no filters stays empty.
  request.filter = filter.empty() ? filter : filter + "|";
  return request;
}

DialogAnswer RunDialog(const DialogRequest& request) {
  VuiPicker picker{};
  picker.kind = request.kind;
  picker.origin = VuiOriginHost;
  picker.title = request.hasTitle ? request.title.c_str() : nullptr;
  picker.initialFolder = request.hasInitialFolder ? request.initialFolder.c_str() : nullptr;
  picker.initialName = request.hasInitialName ? request.initialName.c_str() : nullptr;
  picker.filter = request.filter.empty() ? nullptr : request.filter.c_str();
  picker.flags = request.flags;
  VuiPickResult result{};
  const int32_t answer = VuiPick(&picker, &result);
  if (answer == VuiPickFail) throw HostFailure(kASErrGeneral);
  DialogAnswer dialogAnswer;
  // Any answer other than VuiPickFail or VuiPickOk counts as cancelled: ok stays false and no
  // paths are read.
  dialogAnswer.ok = answer == VuiPickOk;
  if (!dialogAnswer.ok) return dialogAnswer;
  // Null entries in the result are skipped, so paths may hold fewer than count.
  for (int32_t i = 0; i < result.count; ++i) {
    if (result.paths[i] != nullptr) dialogAnswer.paths.emplace_back(result.paths[i]);
  }
  return dialogAnswer;
}

}  // namespace host
