#pragma once

namespace testapps {

// Registers the test applications: "SelfEnding" (ends itself with
// notifyDestroyed from its own thread), "NotAMIDlet" (a registered class that
// is no application), "ThrowingStart" (startApp raises), "ThrowingConstructor".
void registerTestApplications();

}  // namespace testapps
