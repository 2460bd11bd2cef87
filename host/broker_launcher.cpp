#include <atomic>
#include <chrono>
#include <random>
#include <string>

#include "host/broker_launcher.h"

namespace host {

std::u16string FreshPipeValue() {
  static std::atomic<unsigned> sequence{0};
  static const unsigned nonce = std::random_device{}();
  const std::string value = "vantrel-broker-" + std::to_string(nonce) + "-" + std::to_string(++sequence);
  return std::u16string(value.begin(), value.end());
}

}  // namespace host
