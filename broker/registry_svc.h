// The broker's one request service: every operation of message 6 is checked
// against its allowlist, performed and answered with a status and a text.
#ifndef BROKER_REGISTRY_SVC_H_
#define BROKER_REGISTRY_SVC_H_

#include <cstdint>
#include <string>

#include "ipc/server_tuple.h"

namespace broker {

class VantrelBrokerRegistrySvc : public ipc::broker_form::ServerTuple_5_2 {
 public:
  // Never lets an exception out: one is answered as status 3.
  void Serve(std::int32_t op, std::int32_t hive, const std::u16string& textA, const std::u16string& textB,
             const std::u16string& textC, std::int32_t& status, std::u16string& result) final;

 protected:
  // The work itself, free to throw.
  virtual std::int32_t ServeRequest(std::int32_t op, std::int32_t hive, const std::u16string& textA,
                                    const std::u16string& textB, const std::u16string& textC,
                                    std::u16string& result);
};

}  // namespace broker

#endif  // BROKER_REGISTRY_SVC_H_
