// What a nickname must be before it is sent: not empty once the spaces and
// tabs around it are gone, at most kMaxCharacters characters (code points,
// not bytes), valid UTF-8 without control characters. The service checks
// the same again; this spares a round trip and says why at once.
#pragma once

#include <string>

class NickNameRule {
public:
    static constexpr int kMaxCharacters = 8;

    enum class Problem { None, Empty, TooLong, Unsupported };

    static Problem check(const std::string& nickName);
    // The toast for a problem; "" for None.
    static std::string toast(Problem problem);
    // "" when the name may be sent, otherwise the toast that refuses it.
    static std::string refusal(const std::string& nickName) { return toast(check(nickName)); }
};
