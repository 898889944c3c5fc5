#pragma once

namespace core {

// What the host drives of an application: the handset life cycle. The
// profile's MIDlet implements it.
class HostedApplication {
  public:
    virtual ~HostedApplication() = default;
    virtual void startApp() = 0;
    virtual void pauseApp() = 0;
    virtual void destroyApp(bool unconditional) = 0;
};

}  // namespace core
