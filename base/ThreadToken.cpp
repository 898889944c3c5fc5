/*
 * Gives each thread a shared liveness flag through a thread_local holder, whose destructor marks
 * it dead; other owners may keep the token after that.
 */
#include "base/ThreadToken.h"

namespace base {
namespace {

struct TokenHolder {
    std::shared_ptr<ThreadToken> token = std::make_shared<ThreadToken>();
    ~TokenHolder() { token->markDead(); }
};

}  // namespace

std::shared_ptr<ThreadToken> ThreadToken::current() {
    thread_local TokenHolder holder;
    return holder.token;
}

}  // namespace base
