#pragma once
// Installs a set of services for its lifetime and puts back the previous set when it ends;
// scopes nest. Tests use it with the recording services.
#include "platform/Services.h"

namespace engine {

class ScopedServices {
public:
    explicit ScopedServices(const ServiceSet& set) : previous_(Services::Set(set)) {}
    ~ScopedServices() { Services::Set(previous_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ServiceSet previous_;
};

}  // namespace engine
