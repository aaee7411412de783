// The parameters of a request target in the order they arrived. The signature
// covers the values in that order, which a sorted map would lose.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nimbarra::service {

class QueryString {
public:
    using Parameter = std::pair<std::string, std::string>;

    // `target` is the raw request target ("/path?a=1&b=2"); names and values are
    // URL-decoded, "+" reads as a space. A target without "?" has no parameters.
    static QueryString parse(const std::string& target);
    static std::string decode(const std::string& text);
    // Encodes every byte except letters, digits and "-._~"; a space becomes "+".
    static std::string encode(const std::string& text);

    const std::vector<Parameter>& parameters() const { return m_parameters; }
    bool has(const std::string& name) const;
    // The first value of `name`, or "" when it is absent.
    std::string get(const std::string& name) const;
    // The values in arrival order, leaving out the signature itself and the
    // client's trailing "sj" marker, both of which are added after signing.
    std::string signedText() const;

private:
    std::vector<Parameter> m_parameters;
};

}  // namespace nimbarra::service
