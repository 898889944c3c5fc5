#include "apps/testapps/TestApplications.h"

#include <cstdio>
#include <thread>

#include "base/Clock.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/profile/midlet/MIDlet.h"

namespace testapps {
namespace {

class SelfEnding final : public midlet::MIDlet {
public:
    void startApp() override {
        std::thread([this] {
            base::sleepMillis(20);
            std::printf("notifyDestroyed at %lld\n", static_cast<long long>(base::currentTimeMillis()));
            std::fflush(stdout);
            notifyDestroyed();
        }).detach();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class NotAMIDlet final : public base::Object {};

class ThrowingStart final : public midlet::MIDlet {
public:
    void startApp() override { throw base::IllegalStateException("startApp failed on purpose"); }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class ThrowingConstructor final : public midlet::MIDlet {
public:
    ThrowingConstructor() { throw base::RuntimeException("constructor failed on purpose"); }
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

template <typename T>
void add(const char* name) {
    host::ApplicationRegistry::add(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerTestApplications() {
    add<SelfEnding>("SelfEnding");
    add<NotAMIDlet>("NotAMIDlet");
    add<ThrowingStart>("ThrowingStart");
    add<ThrowingConstructor>("ThrowingConstructor");
}

}  // namespace testapps
