#include "parsers/framework/interfaces.h"

namespace trellan::parsers::framework {

const NameSet& ParseContext::known_data_names() const {
    static const NameSet empty;
    return known_data_names_ ? *known_data_names_ : empty;
}

const NameSet& ParseContext::known_condition_names() const {
    static const NameSet empty;
    return known_condition_names_ ? *known_condition_names_ : empty;
}

ErrorRecoveryMode ParseContext::recovery_mode() const {
    return host_ ? host_->error_recovery() : ErrorRecoveryMode::COLLECT_ALL;
}

void ParseContext::report(const std::string& message,
                          const std::optional<models::SourceLocation>& location) {
    ParseError error = location ? ParseError(message, *location) : ParseError(message);
    if (recovery_mode() == ErrorRecoveryMode::FAIL_FAST) throw error;
    if (host_) host_->add_error(error);
}

}  // namespace trellan::parsers::framework
