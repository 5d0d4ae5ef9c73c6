/*
 * Turns messages into packets and back by one table, kMessages, whose row for a message number
 * lists the fields in the order they travel. Encode writes the number as the first byte and then
 * the bare values; Decode reads the number, finds the row through FindSpec and walks the same
 * fields, so reordering, adding or retyping a field changes the wire format for both ends at once.
 * Both check values against the row's limits, and a failure comes back as a DecodeResult. The
 * sender, route and pattern columns are data for callers: neither Encode nor Decode consults them.
 */
#include "platform/net/Protocol.h"

#include <fmt/format.h>
#include <array>
#include <cassert>
#include <cmath>

#include "platform/net/Quantize.h"
#include "platform/net/Wire.h"

namespace hr::platform::net {

namespace {

using F = FieldType;

// Sets for FieldSpec's last member. CheckNumber tests membership alone when a set is given, so a
// point value of 4 is refused although it lies within the row's 0 to 255.
constexpr int kPoints[] = {2, 3, 5};
constexpr int kSlider[] = {0, 2, 3};

// The range starts at 1 so that 0 stays free to mean "no object", which is what Message::Object
// returns for a message without this field.
constexpr FieldSpec kObject{"object", F::U16, 1, 65535};
constexpr FieldSpec kPeer{"peer", F::U16, 1, 65535};
// Text limits count characters, not bytes; CheckText applies a separate cap of 255 bytes. A
// minimum of 0 lets an empty name through.
constexpr FieldSpec kName{"userName", F::Text, 0, kMaxNameChars};
// An index, so the highest accepted value is one below the count; raising kCharacterLooks widens
// what both encoder and decoder take.
constexpr FieldSpec kCharId{"charId", F::U8, 0, kCharacterLooks - 1};

constexpr FieldSpec kNone[] = {kObject};  // remote calls without arguments carry only their object
// Any version from 1 up decodes, so a peer with a different one is still readable here and shows
// up as a value to compare, not as a decode error.
constexpr FieldSpec kHello[] = {{"protocolVersion", F::U16, 1, 65535}};
constexpr FieldSpec kWelcome[] = {{"protocolVersion", F::U16, 1, 65535}, kPeer};
constexpr FieldSpec kJoinRoom[] = {{"room", F::Text, 1, kMaxNameChars}};
// The room may be empty here, while kJoinRoom wants at least one character: an empty name fails
// there as out of range.
constexpr FieldSpec kRoomJoined[] = {{"room", F::Text, 0, kMaxNameChars},
                                     {"local", F::U16, 1, 65535},
                                     {"master", F::U16, 1, 65535},
                                     {"quick", F::U8, 0, 1}};
constexpr FieldSpec kPeerOnly[] = {kPeer};
// The upper limit follows ShutdownReason::Count, so a reason added before Count is accepted at
// once; it also needs its entry in ShutdownReasonName.
constexpr FieldSpec kShutdown[] = {
    {"reason", F::U8, 0, static_cast<int>(ShutdownReason::Count) - 1}};
constexpr FieldSpec kScene[] = {{"scene", F::Text, 1, kMaxSceneChars}};
// Here inputAuthority is a yes/no flag, whereas kSpawn carries a peer number under the same name.
// The rotation has no limits in the row because Quat32 is checked by its length instead.
constexpr FieldSpec kSpawnRequest[] = {
    {"request", F::U16, 0, 65535},   {"kind", F::U8, 1, 3},
    {"inputAuthority", F::U8, 0, 1},  // 0 none, 1 the sender
    {"x", F::F32, -1000, 1000},      {"y", F::F32, -1000, 1000},
    {"z", F::F32, -1000, 1000},      {"rotation", F::Quat32},
};
constexpr FieldSpec kSpawn[] = {
    kObject,
    {"request", F::U16, 0, 65535},  // the requester's tag on the requester, 0 elsewhere
    {"kind", F::U8, 1, 3},
    {"stateAuthority", F::U16, 1, 65535},
    {"inputAuthority", F::U16, 0, 65535},  // 0 none
    {"x", F::F32, -1000, 1000},
    {"y", F::F32, -1000, 1000},
    {"z", F::F32, -1000, 1000},
    {"rotation", F::Quat32},
};
constexpr FieldSpec kMatchSettings[] = {{"matchSeconds", F::U16, 0, 3600}};  // 0: the default
// The axes must already be within -1 to 1 when the message is made: 1.01 is not clamped but fails
// the encoding of the whole record.
constexpr FieldSpec kInput[] = {
    {"tick", F::U32, 0, 4294967295.0},
    kObject,
    {"buttons", F::U8, 0, 1},  // MOUSEBUTTON1 is the only bit
    {"x", F::F32, -1, 1},
    {"y", F::F32, -1, 1},
};
// The number of entries travels in one byte, so kMaxSnapshotEntries cannot go above 255 without a
// change to the format.
constexpr FieldSpec kSnapshot[] = {
    {"tick", F::U32, 0, 4294967295.0},
    // The tick of the other peer's last input record the master client moved by, so its
    // prediction knows which of its records the positions already answer.
    {"inputAck", F::U32, 0, 4294967295.0},
    {"entries", F::Entries, 0, kMaxSnapshotEntries},
};
constexpr FieldSpec kInfo[] = {kObject, kCharId, kName};
constexpr FieldSpec kLocked[] = {kObject, {"_locked", F::U8, 0, 1}};
// With a set given, 0 and 255 are placeholders that CheckNumber does not look at.
constexpr FieldSpec kShoot[] = {kObject, {"point", F::U8, 0, 255, kPoints}};
constexpr FieldSpec kGoal[] = {kObject,
                               {"point", F::U8, 0, 255, kPoints},
                               {"slider", F::U8, 0, 255, kSlider},
                               {"goldenBall", F::U8, 0, 1}};
constexpr FieldSpec kGameOver[] = {kObject, {"result", F::U8, 0, 2}};
// Milli32 fields travel as 32-bit integers made by ToMilli, and their limits apply to the number
// converted back. A sender that wants to act on the same numbers as the receiver can pass them
// through OnTheWire first.
constexpr FieldSpec kDeactivateBall[] = {
    kObject,
    {"deactivateTime", F::Milli32, 0, 600},
    {"ballActivatePosition.x", F::Milli32, -1000, 1000},
    {"ballActivatePosition.y", F::Milli32, -1000, 1000},
    {"ballActivatePosition.z", F::Milli32, -1000, 1000},
    {"timer", F::Milli32, -3600, 3600},
};
// Both are zero-based indexes, so the counts themselves are already out of range.
constexpr FieldSpec kSpawnPowerUp[] = {kObject,
                                       {"spawnPointIndex", F::U8, 0, kPowerUpSpawnPoints - 1},
                                       {"powerUpIndex", F::U8, 0, kPowerUpKinds - 1}};
constexpr FieldSpec kRemovePowerUp[] = {kObject, {"piked", F::U8, 0, 1}};
constexpr FieldSpec kPickPowerUp[] = {
    kObject, {"_player", F::U8, 0, 1}, {"_ballOwner", F::U8, 0, 2}};

using S = Sender;
using R = Route;
using P = Pattern;
using K = ObjectKind;
using C = Channel;
using M = MsgId;

// clang-format off
constexpr MessageSpec kMessages[] = {
    // id                    name                  channel      sender          route                pattern          target     #  fields
    {M::Hello,               "Hello",              C::Reliable, S::AnyPeer,     R::Server,           P::None,         K::None,   0, kHello},
    {M::Welcome,             "Welcome",            C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kWelcome},
    {M::QuickMatch,          "QuickMatch",         C::Reliable, S::AnyPeer,     R::Server,           P::None,         K::None,   0, {}},
    {M::JoinRoom,            "JoinRoom",           C::Reliable, S::AnyPeer,     R::Server,           P::None,         K::None,   0, kJoinRoom},
    {M::RoomJoined,          "RoomJoined",         C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kRoomJoined},
    {M::PlayerJoined,        "PlayerJoined",       C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kPeerOnly},
    {M::PlayerLeft,          "PlayerLeft",         C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kPeerOnly},
    {M::CloseRoom,           "CloseRoom",          C::Reliable, S::Master,      R::Server,           P::None,         K::None,   0, {}},
    {M::RoomClosed,          "RoomClosed",         C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, {}},
    {M::LeaveRoom,           "LeaveRoom",          C::Reliable, S::AnyPeer,     R::Server,           P::None,         K::None,   0, {}},
    {M::Shutdown,            "Shutdown",           C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kShutdown},
    {M::SceneSwitch,         "SceneSwitch",        C::Reliable, S::Master,      R::ToOther,          P::None,         K::None,   0, kScene},
    {M::SceneLoaded,         "SceneLoaded",        C::Reliable, S::AnyPeer,     R::ToOther,          P::None,         K::None,   0, kScene},
    {M::SpawnRequest,        "SpawnRequest",       C::Reliable, S::SpawnRule,   R::Server,           P::None,         K::None,   0, kSpawnRequest},
    {M::Spawn,               "Spawn",              C::Reliable, S::Server,      R::Server,           P::None,         K::None,   0, kSpawn},
    {M::Despawn,             "Despawn",            C::Reliable, S::StateAuthority, R::ToOther,       P::None,         K::None,   0, kNone},
    {M::MatchSettings,       "MatchSettings",      C::Reliable, S::Master,      R::ToOther,          P::None,         K::None,   0, kMatchSettings},
    {M::Input,               "Input",              C::Unreliable, S::InputAuthority, R::ToStateAuthority, P::None,  K::Player, 0, kInput},
    {M::Snapshot,            "Snapshot",           C::Unreliable, S::Master,    R::ToOther,          P::None,         K::None,   0, kSnapshot},
    {M::RPC_ClientInfo,      "RPC_ClientInfo",     C::Reliable, S::InputAuthority, R::ToStateAuthority, P::InputToState, K::Player, 1, kInfo},
    {M::RPC_ServerInfo,      "RPC_ServerInfo",     C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 2, kInfo},
    {M::RPC_Locked,          "RPC_Locked",         C::Reliable, S::StateAuthority, R::ToInputAuthority, P::StateToInput, K::Player, 3, kLocked},
    {M::RPC_TryToStealBalll, "RPC_TryToStealBalll", C::Reliable, S::StateAuthority, R::ToOther,      P::StateToAll,   K::Player, 4, kNone},
    {M::RPC_CantStealBalll,  "RPC_CantStealBalll", C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 5, kNone},
    {M::RPC_GrabBall,        "RPC_GrabBall",       C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 6, kNone},
    {M::RPC_ShootReady,      "RPC_ShootReady",     C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 7, kNone},
    {M::RPC_Shoot,           "RPC_Shoot",          C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 8, kShoot},
    {M::RPC_Goal,            "RPC_Goal",           C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 9, kGoal},
    {M::RPC_DunkStart,       "RPC_DunkStart",      C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 10, kNone},
    {M::RPC_DunkDone,        "RPC_DunkDone",       C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 11, kNone},
    {M::RPC_StealBall,       "RPC_StealBall",      C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 12, kNone},
    {M::RPC_SantraDone,      "RPC_SantraDone",     C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 13, kNone},
    {M::RPC_CornerDone,      "RPC_CornerDone",     C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 14, kNone},
    {M::RPC_Lighting,        "RPC_Lighting",       C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 15, kNone},
    {M::RPC_Explode,         "RPC_Explode",        C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 16, kNone},
    {M::RPC_GameOver,        "RPC_GameOver",       C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Player, 17, kGameOver},
    {M::RPC_DeactivateBall,  "RPC_DeactivateBall", C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::Ball,   1, kDeactivateBall},
    {M::RPC_SpawnPowerUp,    "RPC_SpawnPowerUp",   C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::PowerUps, 1, kSpawnPowerUp},
    {M::RPC_RemoveSpawnedPowerUp, "RPC_RemoveSpawnedPowerUp", C::Reliable, S::StateAuthority, R::ToOther, P::StateToAll, K::PowerUps, 2, kRemovePowerUp},
    {M::RPC_PickPowerUp,     "RPC_PickPowerUp",    C::Reliable, S::StateAuthority, R::ToOther,       P::StateToAll,   K::PowerUps, 3, kPickPowerUp},
};
// clang-format on

// Message number -> table row, built once.
const std::array<const MessageSpec*, 256>& Index() {
    // Filled on the first call and kept for the whole run. The slots start as null and a number
    // without a row stays null, which is how FindSpec reports an unknown message.
    static const auto index = [] {
        std::array<const MessageSpec*, 256> out{};
        for (const auto& m : kMessages) {
            // A repeated number would make the later row replace the earlier one in the index, so
            // its messages would be read with the wrong fields. The first lookup walks the whole
            // table, so a debug build stops at once on such a row.
            assert(!out[static_cast<uint8_t>(m.id)] && "two messages share a number");
            out[static_cast<uint8_t>(m.id)] = &m;
        }
        return out;
    }();
    return index;
}

// Milli32 is left out although it travels as an integer, because its decoded value may have a
// fraction.
bool IsWhole(FieldType t) {
    return t == F::U8 || t == F::U16 || t == F::U32;
}

// The range and set check shared by encoder and decoder.
DecodeError CheckNumber(const FieldSpec& f, double v) {
    // Has to come first: comparisons with NaN are false, so the range test at the end would let
    // one pass.
    if (!std::isfinite(v)) return DecodeError::NonFinite;
    // A fraction would be cut off by Encode's cast, and the receiver would get 2 for 2.5.
    if (IsWhole(f.type) && v != std::floor(v)) return DecodeError::OutOfRange;
    // A set replaces the range altogether, so this branch returns either way.
    if (!f.allowed.empty()) {
        for (int a : f.allowed)
            if (v == a) return DecodeError::None;
        return DecodeError::OutOfRange;
    }
    // Both ends are inclusive: for a field of 0 to 3600, 3600 passes and 3601 does not.
    if (v < f.min || v > f.max) return DecodeError::OutOfRange;
    return DecodeError::None;
}

// Bytes are tested first because the length is sent in a single byte; the row's limits then count
// characters. A two-byte letter such as é counts once against the row but twice against the 255.
// Text below the minimum is reported as out of range, text above it as too long.
DecodeError CheckText(const FieldSpec& f, std::string_view text) {
    if (text.size() > 255) return DecodeError::TextTooLong;
    auto len = Utf8Length(text);
    if (!len) return DecodeError::BadText;
    if (*len > f.max) return DecodeError::TextTooLong;
    if (*len < f.min) return DecodeError::OutOfRange;
    return DecodeError::None;
}

// Id 0 is refused here as Decode refuses it, and the coordinates must be finite before
// PositionToMm turns them into integers.
bool EntryFits(const TransformEntry& e) {
    return e.object >= 1 && std::isfinite(e.position.x) && std::isfinite(e.position.y) &&
           std::isfinite(e.position.z);
}

}  // namespace

// The enumerator's value is the position in the list, so a new reason needs its name at the same
// place. With eight names, value 8 and above give "unknown".
std::string_view ShutdownReasonName(ShutdownReason r) {
    static constexpr std::string_view kNames[] = {
        "normal",    "opponent_left", "server_closing", "protocol_mismatch",
        "room_full", "server_full",   "rule_breaking",  "timeout"};
    auto i = static_cast<std::size_t>(r);
    return i < std::size(kNames) ? kNames[i] : "unknown";
}

// Indexed by value like ShutdownReasonName: the order of the names must follow the enum.
std::string_view DecodeErrorName(DecodeError e) {
    static constexpr std::string_view kNames[] = {
        "none",      "empty",        "unknown_message", "truncated", "trailing_bytes",
        "oversized", "out_of_range", "non_finite",      "bad_text",  "text_too_long"};
    auto i = static_cast<std::size_t>(e);
    return i < std::size(kNames) ? kNames[i] : "unknown";
}

// A problem with one field reads like "charId: out_of_range"; one that concerns the whole packet
// has no field and gives just "trailing_bytes".
std::string DecodeResult::Describe() const {
    if (field.empty()) return std::string(DecodeErrorName(error));
    return fmt::format("{}: {}", field, DecodeErrorName(error));
}

// Rows come in table order. They have static storage, so the span stays valid for the whole run.
std::span<const MessageSpec> AllMessages() {
    return kMessages;
}

// A byte cannot index past the 256 slots, so a number straight from a packet may be passed. Null
// means that no message has it.
const MessageSpec* FindSpec(uint8_t number) {
    return Index()[number];
}
const MessageSpec* FindSpec(MsgId id) {
    return FindSpec(static_cast<uint8_t>(id));
}

// Needs an id that has a row, since it returns a reference. Messages from Decode meet this, as
// their id is copied from the row.
const MessageSpec& Message::spec() const {
    const MessageSpec* s = FindSpec(id);
    assert(s && "message number not in the table");
    return *s;
}

// Values have no names of their own: the value at a position belongs to the row's field at that
// position. The loop stops at the shorter of the two lists, so a message with too few values is
// not read past its end.
const Value& Message::Field(std::string_view name) const {
    const auto& fields = spec().fields;
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        if (fields[i].name == name) return values[i];
    assert(false && "the message has no such field");
    // Static, so that the returned reference outlives the call when asserts are compiled out.
    static const Value kEmpty;
    return kEmpty;
}

// Runs the const search and drops the const again from the value found, which belongs to this
// non-const message.
Value& Message::Field(std::string_view name) {
    return const_cast<Value&>(static_cast<const Message&>(*this).Field(name));
}

// Unlike Field, a missing field is a normal outcome here and gives 0. The search goes by name
// because the object is not always first: in Input it follows the tick.
uint16_t Message::Object() const {
    const auto& fields = spec().fields;
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        if (fields[i].name == "object") return static_cast<uint16_t>(values[i].number);
    return 0;
}

// Values are matched to fields by position, so Input takes tick, object, buttons, x, y in that
// order. Just their number is checked here; ranges wait for Encode.
Message Make(MsgId id, std::vector<Value> values) {
    Message m;
    m.id = id;
    m.values = std::move(values);
    assert(FindSpec(id) && m.values.size() == FindSpec(id)->fields.size() &&
           "a message takes one value per field of its table row");
    return m;
}

// Gives the number the receiver will decode, so that both sides can calculate with the same one:
// an F32 of 0.1 becomes the nearest float, about 0.1000000015. Ranges are not checked, and a
// number ToMilli cannot convert comes back unchanged.
double OnTheWire(FieldType type, double value) {
    if (type == F::Milli32) {
        auto milli = ToMilli(value);
        return milli ? FromMilli(*milli) : value;
    }
    if (type == F::F32) return static_cast<float>(value);
    return value;
}

// Clears the output first and fills it at the very end, so after an error it is empty and no
// half-written packet can be sent.
DecodeResult Encode(const Message& message, std::vector<uint8_t>& out) {
    out.clear();
    const MessageSpec* spec = FindSpec(message.id);
    if (!spec) return {DecodeError::UnknownMessage, {}};
    // The loop below indexes values by field number, so the counts must agree before it starts.
    if (message.values.size() != spec->fields.size()) return {DecodeError::Truncated, {}};
    WireWriter w;
    w.U8(static_cast<uint8_t>(message.id));
    for (std::size_t i = 0; i < spec->fields.size(); ++i) {
        const FieldSpec& f = spec->fields[i];
        const Value& v = message.values[i];
        auto fail = [&](DecodeError e) { return DecodeResult{e, std::string(f.name)}; };
        switch (f.type) {
            case F::U8:
            case F::U16:
            case F::U32:
            case F::F32: {
                // Must precede the casts: converting a double outside the target type's range is
                // undefined behaviour in C++.
                if (auto e = CheckNumber(f, v.number); e != DecodeError::None) return fail(e);
                if (f.type == F::U8)
                    w.U8(static_cast<uint8_t>(v.number));
                else if (f.type == F::U16)
                    w.U16(static_cast<uint16_t>(v.number));
                else if (f.type == F::U32)
                    w.U32(static_cast<uint32_t>(v.number));
                else
                    w.F32(static_cast<float>(v.number));
                break;
            }
            case F::Milli32: {
                // Converted first and checked afterwards, so a time a hair above 600 passes if it
                // becomes exactly 600 on the wire. Decode applies the same test to the same
                // number.
                auto milli = ToMilli(v.number);
                if (!milli) return fail(DecodeError::NonFinite);
                // The range holds for the value the receiver will see.
                if (auto e = CheckNumber(f, FromMilli(*milli)); e != DecodeError::None)
                    return fail(e);
                w.I32(*milli);
                break;
            }
            case F::Text: {
                if (auto e = CheckText(f, v.text); e != DecodeError::None) return fail(e);
                // CheckText has capped the size at 255, so the cast loses nothing.
                w.U8(static_cast<uint8_t>(v.text.size()));
                w.Bytes({reinterpret_cast<const uint8_t*>(v.text.data()), v.text.size()});
                break;
            }
            case F::Quat32: {
                float len = glm::length(v.quat);
                // Tested before the tolerance, because a NaN length would compare false there and
                // pass.
                if (!std::isfinite(len)) return fail(DecodeError::NonFinite);
                // QuatToWire gets rotations of unit length: 1.0005 is close enough, 1.002 is not,
                // and a quaternion of all zeros fails too.
                if (std::fabs(len - 1.f) > 1e-3f) return fail(DecodeError::OutOfRange);
                w.U32(QuatToWire(v.quat));
                break;
            }
            case F::Entries: {
                // Checked before the cast to one byte, which would otherwise wrap a large count to
                // a small one.
                if (v.entries.size() > f.max) return fail(DecodeError::OutOfRange);
                w.U8(static_cast<uint8_t>(v.entries.size()));
                for (const auto& e : v.entries) {
                    if (!EntryFits(e)) return fail(DecodeError::NonFinite);
                    if (std::fabs(glm::length(e.rotation) - 1.f) > 1e-3f)
                        return fail(DecodeError::OutOfRange);
                    w.U16(e.object);
                    // The form byte goes ahead of the rotation because it tells the reader how
                    // many bytes follow: 0 for a 16-bit yaw, 1 for a packed 32-bit quaternion. An
                    // entry is thus 11 or 13 bytes long.
                    w.U8(e.yawOnly ? 0 : 1);
                    w.I16(PositionToMm(e.position.x));
                    w.I16(PositionToMm(e.position.y));
                    w.I16(PositionToMm(e.position.z));
                    if (e.yawOnly)
                        w.U16(YawToWire(e.rotation));
                    else
                        w.U32(QuatToWire(e.rotation));
                }
                break;
            }
        }
    }
    // Decode refuses packets above the same limit, so an oversized one is stopped at the sender.
    if (w.bytes.size() > kMaxMessageBytes) return {DecodeError::Oversized, {}};
    out = std::move(w.bytes);
    return {};
}

// The result can be dropped because an encoded message has at least its number byte: an empty
// vector means the encoding failed. Call Encode where the reason matters.
std::vector<uint8_t> EncodeOrEmpty(const Message& message) {
    std::vector<uint8_t> out;
    Encode(message, out);
    return out;
}

// Builds the message in a local and moves it out at the end, so on an error the caller's message
// keeps what it had.
DecodeResult Decode(std::span<const uint8_t> packet, Message& out) {
    if (packet.empty()) return {DecodeError::Empty, {}};
    if (packet.size() > kMaxMessageBytes) return {DecodeError::Oversized, {}};
    const MessageSpec* spec = FindSpec(packet[0]);
    // The field is given as "number", so the description reads "number: unknown_message".
    if (!spec) return {DecodeError::UnknownMessage, "number"};
    WireReader r(packet.subspan(1));
    Message m;
    m.id = spec->id;
    // One value per field, which Field and Object count on when they pair the two lists.
    m.values.resize(spec->fields.size());
    for (std::size_t i = 0; i < spec->fields.size(); ++i) {
        const FieldSpec& f = spec->fields[i];
        Value& v = m.values[i];
        auto fail = [&](DecodeError e) { return DecodeResult{e, std::string(f.name)}; };
        switch (f.type) {
            case F::U8:
                // Number reads are not tested one by one; the reader remembers a failure, and the
                // check after the switch picks it up.
                v.number = r.U8(f.name);
                break;
            case F::U16:
                v.number = r.U16(f.name);
                break;
            case F::U32:
                v.number = r.U32(f.name);
                break;
            case F::F32:
                v.number = r.F32(f.name);
                break;
            case F::Milli32:
                v.number = FromMilli(r.I32(f.name));
                break;
            case F::Text: {
                uint8_t len = r.U8(f.name);
                auto bytes = r.Bytes(len, f.name);
                // The break leads to the truncation check after the switch. The continue further
                // down skips the number check, since the text has been judged here.
                if (!r.ok()) break;
                v.text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                if (auto e = CheckText(f, v.text); e != DecodeError::None) return fail(e);
                continue;
            }
            case F::Quat32: {
                uint32_t wire = r.U32(f.name);
                if (!r.ok()) break;
                auto q = WireToQuat(wire);
                if (!q) return fail(DecodeError::OutOfRange);
                v.quat = *q;
                continue;
            }
            case F::Entries: {
                uint8_t count = r.U8(f.name);
                if (!r.ok()) break;
                // Tested before the resize, so a count byte from the packet cannot make the list
                // longer than the row allows.
                if (count > f.max) return fail(DecodeError::OutOfRange);
                v.entries.resize(count);
                for (auto& e : v.entries) {
                    e.object = r.U16("entries.object");
                    uint8_t form = r.U8("entries.form");
                    e.position.x = MmToPosition(r.I16("entries.x"));
                    e.position.y = MmToPosition(r.I16("entries.y"));
                    e.position.z = MmToPosition(r.I16("entries.z"));
                    // Leaves the entry loop alone; the check after the switch then reports the
                    // truncation. It comes before the tests on the object and form, because
                    // numbers from a failed read must not be judged.
                    if (!r.ok()) break;
                    if (e.object == 0) return {DecodeError::OutOfRange, "entries.object"};
                    // An unknown form leaves the length of the rotation unknown, so nothing after
                    // it could be read.
                    if (form > 1) return {DecodeError::OutOfRange, "entries.form"};
                    e.yawOnly = form == 0;
                    if (e.yawOnly) {
                        e.rotation = WireToYaw(r.U16("entries.rotation"));
                    } else {
                        uint32_t wire = r.U32("entries.rotation");
                        if (!r.ok()) break;
                        auto q = WireToQuat(wire);
                        if (!q) return {DecodeError::OutOfRange, "entries.rotation"};
                        e.rotation = *q;
                    }
                }
                break;
            }
        }
        // Comes before the range check so that a short packet is reported as truncated, with the
        // field where it ran out, and not as a bad value.
        if (!r.ok()) return {DecodeError::Truncated, r.failedField()};
        if (f.type != F::Entries && f.type != F::Text && f.type != F::Quat32) {
            // Milli32 values are finite by construction; their range is what was decoded.
            if (auto e = CheckNumber(f, v.number); e != DecodeError::None) return fail(e);
        }
    }
    if (!r.ok()) return {DecodeError::Truncated, r.failedField()};
    // A packet must end with its last field. QuickMatch has none, so it is exactly one byte long,
    // and a second byte is an error.
    if (r.remaining() != 0) return {DecodeError::TrailingBytes, {}};
    out = std::move(m);
    return {};
}

}  // namespace hr::platform::net
