// Turns fuzz input bytes into a service answer for a screen: most inputs
// mutate a real answer of the screen's endpoint, so that the answer gets past
// the envelope and "Data" checks and reaches the screen's own reading; the
// rest are raw bodies. Every choice is read from the input bytes (ByteSource),
// so the same bytes always make the same answer and the fuzzer's byte
// mutations become structural ones.
//
// Needs only jsoncpp. It never makes up an address: a mutated answer names
// only the pictures and videos the real answer named (see the harness for the
// guard against addresses that raw bytes spell out).
#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace screenfuzz {

// The input bytes read as a stream of choices. Past the end every choice is
// the first one, so a short input still makes a whole answer.
class ByteSource {
public:
    ByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    // A choice in [0, count); count 0 gives 0.
    uint32_t pick(uint32_t count);
    bool empty() const { return m_position >= m_size; }
    // The bytes not read yet, taken whole.
    std::string rest();

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// JSON text with strings written byte for byte: only the quote, the
// backslash and control characters are escaped, so invalid UTF-8 reaches the
// screen as the bytes a server sent (jsoncpp's writers would replace it).
std::string writeRawJson(const Json::Value& value);

// The largest body made, as the HTTP client takes at most this much of an answer.
constexpr size_t kMaxBodyBytes = 4u * 1024u * 1024u;

// An answer for a screen from `realAnswer` (a body the service gave for the
// endpoint) and the choices in `source`.
std::string mutateAnswer(const std::string& realAnswer, ByteSource& source);

}  // namespace screenfuzz
