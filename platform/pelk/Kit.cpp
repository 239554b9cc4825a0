/*
 * Turns result codes and analytics value types into text, and drains the callback queue.
 * Result::Name() builds on CodeName(), whose empty answer means the code has no name. Pump() runs
 * callbacks in queue order on the caller's thread and logs a standard exception instead of passing
 * it on.
 */
#include "platform/pelk/Kit.h"

#include "platform/base/Log.h"

namespace pelk {

std::string_view CodeName(std::int32_t code) {
    switch (code) {
        case Codes::Success: return "SUCCESS";
        case Codes::AlreadySignedIn: return "AUTH_ALREADY_SIGNED_IN";
        case Codes::InvalidSession: return "AUTH_INVALID_SESSION";
        case Codes::NoSession: return "AUTH_NO_SESSION";
        case Codes::AutoSignInFailed: return "AUTH_AUTO_SIGN_IN_FAILED";
        case Codes::NetworkError: return "AUTH_NETWORK_ERROR";
        case Codes::UserCancelled: return "AUTH_USER_CANCELLED";
        case Codes::ProviderCancelled: return "AUTH_PROVIDER_CANCELLED";
        case Codes::ProviderSignInFailed: return "AUTH_PROVIDER_SIGN_IN_FAILED";
        case Codes::ProviderNotAvailable: return "AUTH_PROVIDER_NOT_AVAILABLE";
        case Codes::ProviderAccountMismatch: return "AUTH_PROVIDER_ACCOUNT_MISMATCH";
        case Codes::ProviderTokenFailed: return "AUTH_PROVIDER_TOKEN_FAILED";
        case Codes::ProviderUnknownError: return "AUTH_PROVIDER_UNKNOWN_ERROR";
        case Codes::NotInitialized: return "LOCAL_NOT_INITIALIZED";
        case Codes::InvalidArgument: return "LOCAL_INVALID_ARGUMENT";
        case Codes::StorageError: return "LOCAL_STORAGE_ERROR";
        case Codes::NotSignedIn: return "LOCAL_NOT_SIGNED_IN";
        case Codes::Unsupported: return "LOCAL_UNSUPPORTED";
        default: return "";
    }
}

// A code without a name is given as its number: -1200032 gives "AUTH_USER_CANCELLED", while 7
// gives "7".
std::string Result::Name() const {
    const std::string_view name = CodeName(code);
    return name.empty() ? std::to_string(code) : std::string(name);
}

std::string_view LogValueTypeName(const LogValue& value) {
    // The cases are positions in the LogValue variant, so a change to its order of types must be
    // made here too.
    switch (value.index()) {
        case 0: return "null";
        case 1: return "String";
        case 2: return "Int32";
        case 3: return "Boolean";
        case 4: return "Int64";
        case 5: return "Double";
    }
    return "unknown";
}

std::size_t CallbackQueue::Pump() {
    std::size_t n = queue_.size();
    std::size_t ran = 0;
    // The empty test matters when a callback calls Pump() itself: the inner call can take entries
    // that n still counts.
    while (n-- > 0 && !queue_.empty()) {
        // Taken off the queue before it runs, so a callback that raises or pumps again is not run
        // twice.
        std::function<void()> callback = std::move(queue_.front());
        queue_.pop_front();
        ++ran;
        try {
            if (callback) callback();
        } catch (const std::exception& e) {
            rk::Log::Error("{}a kit callback raised: {}", rk::Log::Prefix("Kit", "Pump"), e.what());
        }
    }
    return ran;
}

}  // namespace pelk
