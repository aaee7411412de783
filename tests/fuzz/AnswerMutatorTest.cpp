// The answer mutator of the screen fuzz target: what it makes must reach the
// screens as made (bytes a server could send, within what the HTTP client
// takes), and the same input must make the same answer, or a kept input
// would not replay what it found.
#include "AnswerMutator.h"

#include "HomeFixture.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using screenfuzz::ByteSource;
using screenfuzz::kMaxBodyBytes;
using screenfuzz::mutateAnswer;
using screenfuzz::writeRawJson;

// An answer of the shape the service gives: "Data" is JSON text in a string.
std::string listAnswer()
{
    Json::Value game(Json::objectValue);
    game["GameId"] = "1001";
    game["Name"] = "星火突围";
    game["Image"]["Url"] = "http://127.0.0.1:1/picture.png";
    Json::Value data(Json::objectValue);
    data["GameList"].append(game);
    data["GameList"].append(game);
    data["Total"] = 2;
    return hometest::accepted(Json::FastWriter().write(data));
}

TEST(AnswerMutator, StringsAreWrittenByteForByteAndReadBackTheSame)
{
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } rows[] = {
        {"plain", "abc", "\"abc\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control characters", std::string("a\nb\0c", 5), "\"a\\u000ab\\u0000c\""},
        {"invalid UTF-8 kept", "\xff\xc3 \xed\xa0\x80", "\"\xff\xc3 \xed\xa0\x80\""},
        {"Chinese kept", "游戏", "\"游戏\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeRawJson(Json::Value(row.text)), row.written);
        Json::Value back;
        ASSERT_TRUE(Json::Reader().parse(row.written, back));
        EXPECT_EQ(back.asString(), row.text);
    }
}

TEST(AnswerMutator, NumbersAndContainersAreWrittenAsJson)
{
    Json::Value value(Json::objectValue);
    value["big"] = Json::Value(Json::UInt64(18446744073709551615ull));
    value["low"] = Json::Value(Json::Int64(-9223372036854775807ll - 1));
    value["list"].append(Json::Value());
    value["list"].append(true);
    value["empty"] = Json::Value(Json::objectValue);
    EXPECT_EQ(writeRawJson(value),
              "{\"big\":18446744073709551615,\"empty\":{},\"list\":[null,true],\"low\":-9223372036854775808}");
}

TEST(AnswerMutator, TheSameBytesMakeTheSameAnswerWithinTheClientsLimit)
{
    const std::string real = listAnswer();
    std::mt19937 random(7);
    std::set<std::string> distinct;
    for (int i = 0; i < 60; ++i) {
        std::vector<uint8_t> bytes(40);
        for (uint8_t& byte : bytes)
            byte = uint8_t(random());
        ByteSource first(bytes.data(), bytes.size());
        ByteSource second(bytes.data(), bytes.size());
        const std::string answer = mutateAnswer(real, first);
        EXPECT_EQ(answer, mutateAnswer(real, second)) << i;
        EXPECT_LE(answer.size(), kMaxBodyBytes) << i;
        distinct.insert(answer);
    }
    // Inputs make answers of their own; a mutator that mostly gave one
    // answer back would test little.
    EXPECT_GT(distinct.size(), 45u);
}

TEST(AnswerMutator, ABytePastTheEndIsTheFirstChoice)
{
    const uint8_t bytes[] = {7};
    ByteSource source(bytes, sizeof bytes);
    EXPECT_EQ(source.pick(5), 2u);
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(source.pick(5), 0u);
    EXPECT_EQ(source.rest(), "");
}

}  // namespace
