// Placeholder parse entries until the grammars land; replaced by the grammar units.
#include "package/version/mod.hpp"

namespace tarvo::package::version {

Result<SemVer, ParseError> parse_semver(std::string_view text) {
    return failure(make_parse_error(text, {}, semver_source_id));
}
Result<DotSeparated, ParseError> parse_dot_separated(std::string_view text) {
    return failure(make_parse_error(text, {}, dot_separated_source_id));
}
Result<Other, ParseError> parse_other(std::string_view text) {
    return failure(make_parse_error(text, {}, other_source_id));
}
Result<Version, ParseError> parse_version(std::string_view text) {
    return failure(make_parse_error(text, {}, version_source_id));
}

}  // namespace tarvo::package::version
