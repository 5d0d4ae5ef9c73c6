/*
 * Checks the message codec in both directions and the quantizing helpers beneath it. Sample turns
 * an entry of the message table into a message, which is encoded, decoded and compared field by
 * field, so a new message made of known field types is covered without a new test. Bad packets and
 * bad messages then have to be refused with a definite error and field name. The last tests call
 * the position, yaw, rotation and UTF-8 helpers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/net/MalformedCases.h"
#include "platform/net/Protocol.h"
#include "platform/net/Quantize.h"

namespace hr::test {
namespace {

using net::FieldType;
using net::Message;
using net::MsgId;

// Every field at the low or the high end of what the table allows.
Message Sample(const net::MessageSpec& spec, bool high) {
    Message m;
    m.id = spec.id;
    // Values are matched to fields by position, so one is pushed for each field in table order,
    // and the round trip compares them by the same index.
    for (const auto& f : spec.fields) {
        net::Value v;
        switch (f.type) {
            case FieldType::U8:
            case FieldType::U16:
            case FieldType::U32:
            case FieldType::F32:
            case FieldType::Milli32:
                // A field with a list of allowed values takes the first or last of that list
                // instead of its min or max.
                if (!f.allowed.empty())
                    v.number = high ? f.allowed.back() : f.allowed.front();
                else
                    v.number = high ? f.max : f.min;
                // Lands between two thousandths to make rounding visible. With a min of 0 the low
                // value 0.0016 travels as 0.002; the high one rounds back up to the max.
                if (f.type == FieldType::Milli32) v.number = high ? f.max - 0.0004 : f.min + 0.0016;
                break;
            case FieldType::Text: {
                // Two-byte characters at the high end, so the limit is in characters, not bytes.
                std::size_t n =
                    high ? static_cast<std::size_t>(f.max) : static_cast<std::size_t>(f.min);
                for (std::size_t i = 0; i < n; ++i) v.text += high ? "\xC3\xA9" : "a";
                break;
            }
            case FieldType::Quat32:
                // The low end is the identity; the high end has four different non-zero parts and
                // a negative one, normalized because the raw numbers are not of unit length.
                v.quat = high ? glm::normalize(glm::quat(0.3f, -0.5f, 0.7f, 0.2f))
                              : glm::quat(1, 0, 0, 0);
                break;
            case FieldType::Entries:
                // At the low end the condition fails at once and the list stays empty; at the high
                // end it is filled to the limit.
                for (std::size_t i = 0; high && i < f.max; ++i) {
                    net::TransformEntry e;
                    e.object = static_cast<uint16_t>(i + 1);
                    // Alternates between the two entry forms, so one snapshot mixes yaw-only and
                    // full rotations.
                    e.yawOnly = i % 2 == 0;
                    e.position = {-12.345f + static_cast<float>(i), 0.5f, 31.0f};
                    e.rotation =
                        e.yawOnly ? glm::angleAxis(0.4f * static_cast<float>(i), glm::vec3(0, 1, 0))
                                  : glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
                    v.entries.push_back(e);
                }
                break;
        }
        m.values.push_back(v);
    }
    return m;
}

// For unit quaternions this is the cosine of half the angle between the two rotations, and the
// absolute value makes q and -q agree. A bound of 0.9995 allows about 3.6 degrees, 0.99999 about
// half a degree.
float QuatAgreement(glm::quat a, glm::quat b) {
    return std::fabs(glm::dot(a, b));
}

TEST(Protocol, EveryMessageSurvivesTheRoundTripAtBothEnds) {
    for (const auto& spec : net::AllMessages()) {
        for (bool high : {false, true}) {
            SCOPED_TRACE(testing::Message() << spec.name << (high ? " high" : " low"));
            Message sent = Sample(spec, high);
            std::vector<uint8_t> bytes;
            auto enc = net::Encode(sent, bytes);
            ASSERT_TRUE(enc.ok()) << enc.Describe();
            EXPECT_EQ(bytes[0], static_cast<uint8_t>(spec.id));
            Message got;
            auto dec = net::Decode(bytes, got);
            ASSERT_TRUE(dec.ok()) << dec.Describe();
            ASSERT_EQ(got.id, spec.id);
            // Has to stop the test on a mismatch, since the loop below indexes both value lists by
            // the table's field count.
            ASSERT_EQ(got.values.size(), spec.fields.size());
            for (std::size_t i = 0; i < spec.fields.size(); ++i) {
                const auto& f = spec.fields[i];
                SCOPED_TRACE(f.name);
                const auto &a = sent.values[i], &b = got.values[i];
                switch (f.type) {
                    case FieldType::Milli32:
                        // Compares with the value as the wire rounds it, not with the value sent:
                        // 0.0016 comes back as 0.002, which is 0.0004 off.
                        EXPECT_NEAR(b.number, net::OnTheWire(f.type, a.number), 1e-9);
                        break;
                    case FieldType::Text:
                        EXPECT_EQ(b.text, a.text);
                        break;
                    case FieldType::Quat32:
                        EXPECT_GT(QuatAgreement(a.quat, b.quat), 0.9995f);
                        break;
                    case FieldType::Entries:
                        ASSERT_EQ(b.entries.size(), a.entries.size());
                        for (std::size_t k = 0; k < a.entries.size(); ++k) {
                            const auto &x = a.entries[k], &y = b.entries[k];
                            EXPECT_EQ(y.object, x.object);
                            EXPECT_EQ(y.yawOnly, x.yawOnly);
                            // Positions travel in whole millimetres, so rounding can shift a
                            // coordinate by half a millimetre.
                            for (int c = 0; c < 3; ++c)
                                EXPECT_NEAR(y.position[c], x.position[c], 0.0005f);
                            EXPECT_GT(QuatAgreement(x.rotation, y.rotation), 0.9995f);
                        }
                        break;
                    default:
                        // The remaining number types must come back exactly, with no tolerance.
                        EXPECT_EQ(b.number, a.number);
                }
            }
        }
    }
}

TEST(Protocol, TheTableKeepsNumbersUniqueAndCallsNumberedInOrder) {
    std::set<int> ids;
    std::map<net::ObjectKind, int> lastNumber;
    for (const auto& spec : net::AllMessages()) {
        // The second part of insert's result is false when the number was already taken.
        EXPECT_TRUE(ids.insert(static_cast<int>(spec.id)).second) << spec.name;
        // Messages that are not calls are held to unique ids alone; the rules below are for calls.
        if (spec.pattern == net::Pattern::None) continue;
        // A new map entry starts at 0, so the first call of a kind must be number 1 and the next
        // 2. A gap, a repeat or a swapped pair in the table fails here.
        EXPECT_EQ(spec.number, ++lastNumber[spec.target]) << spec.name;
        EXPECT_EQ(spec.channel, net::Channel::Reliable) << spec.name;
        EXPECT_EQ(spec.fields.front().name, "object") << spec.name;
    }
    // The counter goes up once per call, so these are also the totals per kind: a new call in the
    // table has to raise its number here.
    EXPECT_EQ(lastNumber[net::ObjectKind::Player], 17);
    EXPECT_EQ(lastNumber[net::ObjectKind::Ball], 1);
    EXPECT_EQ(lastNumber[net::ObjectKind::PowerUps], 3);
}

TEST(Protocol, MalformedPacketsAreRefusedNamingTheFieldAndChangeNothing) {
    for (const auto& c : MalformedCases()) {
        SCOPED_TRACE(c.what);
        // The target starts out as a valid message, so the checks at the end show that a refused
        // packet leaves id and values as they were.
        Message kept = net::Make(MsgId::RPC_Shoot, {9, 3});
        auto r = net::Decode(c.bytes, kept);
        EXPECT_EQ(r.error, c.error) << r.Describe();
        EXPECT_EQ(r.field, c.field);
        EXPECT_EQ(kept.id, MsgId::RPC_Shoot);
        EXPECT_EQ(kept.Int("point"), 3);
        EXPECT_EQ(kept.Object(), 9);
    }
}

TEST(Protocol, EncoderRefusesWhatTheDecoderWould) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Make takes values in the table's field order: in {0, 1, 0, 1.2, 0} the fourth is the stick's
    // x, as in InputPacket.
    struct Case {
        const char* what;
        Message m;
        net::DecodeError error;
        const char* field;
    } cases[] = {
        {"point 4", net::Make(MsgId::RPC_Shoot, {1, 4}), net::DecodeError::OutOfRange, "point"},
        {"stick 1.2", net::Make(MsgId::Input, {0, 1, 0, 1.2, 0}), net::DecodeError::OutOfRange,
         "x"},
        {"timer not a number", net::Make(MsgId::RPC_DeactivateBall, {1, 1, 0, 0, 0, nan}),
         net::DecodeError::NonFinite, "timer"},
        {"long name", net::Make(MsgId::RPC_ServerInfo, {1, 0, std::string(25, 'x')}),
         net::DecodeError::TextTooLong, "userName"},
        {"bad UTF-8", net::Make(MsgId::JoinRoom, {"\xFF"}), net::DecodeError::BadText, "room"},
        {"too many entries",
         net::Make(MsgId::Snapshot, {0, 0, std::vector<net::TransformEntry>(9, {1, true, {}, {}})}),
         net::DecodeError::OutOfRange, "entries"},
        {"peer 0", net::Make(MsgId::PlayerJoined, {0}), net::DecodeError::OutOfRange, "peer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with bytes in it, so the empty check proves that a refusal clears the output and
        // does not merely add nothing.
        std::vector<uint8_t> out = {1, 2, 3};
        auto r = net::Encode(c.m, out);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.field, c.field);
        EXPECT_TRUE(out.empty());
    }
}

TEST(Protocol, DeactivateBallCarriesThousandthsRoundedHalvesAwayFromZero) {
    // The float nearest 2.0005 is about 2.00049996, just under the half. Rounding its exact
    // thousandfold would give 2.000; the expected 2.001 comes out when that product is first
    // rounded to a float, 2000.5. Changing the precision of that step can break these cases.
    struct Case {
        float sent;
        double seen;
    } cases[] = {
        {2.0006f, 2.001},   {0.0004f, 0.0},  {2.0005f, 2.001}, {0.0005f, 0.001},
        {-2.0005f, -2.001}, {-0.0004f, 0.0}, {17.25f, 17.25},  {-999.9996f, -1000.0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.sent);
        // A negative deactivateTime is refused, so negative samples send 1 there and are checked
        // through the position's y alone.
        bool timeField = c.sent >= 0;
        Message m = net::Make(MsgId::RPC_DeactivateBall,
                              {1, timeField ? c.sent : 1.f, 0.f, c.sent, 0.f, 60.f});
        Message got;
        ASSERT_TRUE(net::Decode(net::EncodeOrEmpty(m), got).ok());
        if (timeField) {
            EXPECT_NEAR(got.Float("deactivateTime"), c.seen, 1e-6);
        }
        EXPECT_NEAR(got.Float("ballActivatePosition.y"), c.seen, 1e-6);
    }
}

TEST(Quantize, TransformsKeepMillimetresYawAndRotation) {
    // 1.2344 m is 1234.4 mm and rounds to 1234, while 50 m would be 50000 mm, more than 16 signed
    // bits hold.
    EXPECT_EQ(net::PositionToMm(1.2344f), 1234);
    EXPECT_EQ(net::PositionToMm(-0.0005f), -1);  // halves away from zero
    EXPECT_EQ(net::PositionToMm(50.f), 32767);   // beyond the court: clamped, never wrapped
    EXPECT_EQ(net::PositionToMm(std::numeric_limits<float>::quiet_NaN()), 0);
    // The yaws include a negative one and one close to a full turn. At 6.2 the quaternion's w is
    // the cosine of 3.1, about -1, so the sign that QuatAgreement ignores comes into play.
    for (float yaw : {0.f, 1.f, 3.1f, -2.5f, 6.2f}) {
        glm::quat q = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
        EXPECT_GT(QuatAgreement(net::WireToYaw(net::YawToWire(q)), q), 0.99999f) << yaw;
    }
    // q and -q are one rotation; both come back as the same one.
    glm::quat q = glm::normalize(glm::quat(-0.2f, 0.5f, -0.6f, 0.59f));
    auto back = net::WireToQuat(net::QuatToWire(-q));
    // The result may be absent, so this must stop the test before it is dereferenced.
    ASSERT_TRUE(back);
    EXPECT_GT(QuatAgreement(*back, q), 0.9995f);
}

TEST(Quantize, Utf8CountsCharactersAndRefusesWhatIsNotText) {
    EXPECT_EQ(net::Utf8Length("Ann"), 3u);
    // A family emoji is three people and two zero-width joiners.
    EXPECT_EQ(
        net::Utf8Length("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA6"),
        5u);
    // Six letters, a space, one three-byte character, a space and one four-byte character: 10
    // characters out of 16 bytes.
    EXPECT_EQ(net::Utf8Length("J\xC3\xBCrgen \xE5\xA4\xA7 \xF0\x9F\x8F\x80"), 10u);
    // In order: two sequences cut short, a code point above U+10FFFF, an overlong form, a tab,
    // delete, a direction override, a byte order mark and a zero-width space, although the
    // zero-width joiner above is accepted. The byte order mark's literal is split because a hex
    // escape would otherwise swallow the A of the name.
    for (const char* bad : {"\xC3", "\xE2\x82", "\xF4\x90\x80\x80", "\xC1\xBF", "a\tb", "\x7F",
                            "Ann\xE2\x80\xAE"
                            "ssoJ",
                            "\xEF\xBB\xBF"
                            "Ann",
                            "A\xE2\x80\x8B"
                            "nn"})
        EXPECT_FALSE(net::Utf8Length(bad)) << bad;
}

}  // namespace
}  // namespace hr::test
