/*
 * Pairs packets written by hand with the error and field name a decoder has to report for them.
 * Packet writes the message number and hands the writer to a callable for the rest, and
 * InputPacket and the small lambdas in MalformedCases supply the common payloads. The bytes go
 * through WireWriter directly, not through the encoder, because the encoder refuses such values
 * itself. Where a case names a field, the fields ahead of it hold acceptable values, so the blame
 * can fall on that one.
 */
#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/Wire.h"

namespace hr::test {

namespace net = platform::net;

// Packets a peer could send that no encoder produces; the decoder refuses every one and says
// which field failed. Shared by the decoder's test and the real server's.
struct MalformedCase {
    // Label of the case, for the failure trace of whoever loops over the table.
    std::string what;
    std::vector<uint8_t> bytes;
    // Error and field are compared exactly, so renaming a field in the message table means
    // changing its cases here too.
    net::DecodeError error;
    std::string field;  // empty when no field is to blame
};

// The callable receives the writer after the number byte is in place, so it writes just the
// payload, in wire order. Nothing checks that the payload suits the id.
inline std::vector<uint8_t> Packet(net::MsgId id, auto&& fill) {
    net::WireWriter w;
    w.U8(static_cast<uint8_t>(id));
    fill(w);
    return w.bytes;
}

// Writes the length as one byte counting bytes, not characters, then the raw text with no UTF-8
// check. The string must stay within 255 bytes: at 256 the cast would write a length of 0.
inline void Text(net::WireWriter& w, const std::string& s) {
    w.U8(static_cast<uint8_t>(s.size()));
    w.Bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

// An input record for object 1 with the given stick.
inline std::vector<uint8_t> InputPacket(float x, float y, uint8_t buttons = 0) {
    // The reference capture is fine here because Packet runs the lambda before it returns.
    return Packet(net::MsgId::Input, [&](net::WireWriter& w) {
        w.U32(7);
        w.U16(1);
        w.U8(buttons);
        w.F32(x);
        w.F32(y);
    });
}

// Builds a new vector on each call, so a caller may keep or change its copy.
inline std::vector<MalformedCase> MalformedCases() {
    using E = net::DecodeError;
    using M = net::MsgId;
    // The helpers below return lambdas that run after the helper's own parameters are gone, so
    // they capture by value; a reference capture would dangle.
    auto object = [](uint16_t id) { return [id](net::WireWriter& w) { w.U16(id); }; };
    // The arguments are raw bytes after the object id. RPC_Goal takes three of them: {2, 0} runs
    // out at goldenBall, while {2, 0, 2} reaches it with a bad value.
    auto rpc = [](uint16_t object, std::vector<uint8_t> args) {
        return [object, args](net::WireWriter& w) {
            w.U16(object);
            w.Bytes(args);
        };
    };
    // The look comes before the name on the wire, so the bad-name cases send look 0 and the
    // bad-look case sends a good name.
    auto info = [](uint8_t charId, std::string name) {
        return [charId, name](net::WireWriter& w) {
            w.U16(1);
            w.U8(charId);
            Text(w, name);
        };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An infinite stick also lies beyond 1, yet its case expects NonFinite, so the check for
    // finite numbers has to come before the range check.
    const float inf = std::numeric_limits<float>::infinity();
    // The oversized case uses round brackets to get the vector constructor taking a count and a
    // value; braces would make a two-byte packet.
    std::vector<MalformedCase> cases = {
        {"empty packet", {}, E::Empty, ""},
        {"unknown number", {0xEE, 1, 2}, E::UnknownMessage, "number"},
        {"number zero", {0x00}, E::UnknownMessage, "number"},
        {"truncated version", {static_cast<uint8_t>(M::Hello), 1}, E::Truncated, "protocolVersion"},
        {"truncated remote call", Packet(M::RPC_Goal, rpc(1, {2, 0})), E::Truncated, "goldenBall"},
        {"text longer than the packet",
         Packet(M::JoinRoom, [](net::WireWriter& w) { w.U8(10), w.U8('a'); }), E::Truncated,
         "room"},
        {"truncated snapshot entry",
         Packet(M::Snapshot,
                [](net::WireWriter& w) { w.U32(1), w.U32(0), w.U8(1), w.U16(1), w.U8(0); }),
         E::Truncated, "entries.x"},
        {"trailing byte", Packet(M::QuickMatch, [](net::WireWriter& w) { w.U8(0); }),
         E::TrailingBytes, ""},
        {"trailing bytes after a call", Packet(M::RPC_GrabBall, rpc(1, {0, 0, 0})),
         E::TrailingBytes, ""},
        {"over the size limit", std::vector<uint8_t>(net::kMaxMessageBytes + 1, 3), E::Oversized,
         ""},
        {"point 4", Packet(M::RPC_Shoot, rpc(1, {4})), E::OutOfRange, "point"},
        {"goal slider 1", Packet(M::RPC_Goal, rpc(1, {3, 1, 0})), E::OutOfRange, "slider"},
        {"golden ball 2", Packet(M::RPC_Goal, rpc(1, {2, 0, 2})), E::OutOfRange, "goldenBall"},
        {"result 3", Packet(M::RPC_GameOver, rpc(1, {3})), E::OutOfRange, "result"},
        {"look beyond the looks", Packet(M::RPC_ClientInfo, info(net::kCharacterLooks, "Ann")),
         E::OutOfRange, "charId"},
        {"locked 2", Packet(M::RPC_Locked, rpc(1, {2})), E::OutOfRange, "_locked"},
        {"spawn point beyond the court's",
         Packet(M::RPC_SpawnPowerUp, rpc(1, {net::kPowerUpSpawnPoints, 0})), E::OutOfRange,
         "spawnPointIndex"},
        {"ball owner 3", Packet(M::RPC_PickPowerUp, rpc(1, {1, 3})), E::OutOfRange, "_ballOwner"},
        {"object 0", Packet(M::RPC_GrabBall, object(0)), E::OutOfRange, "object"},
        {"stick beyond 1", InputPacket(1.5f, 0), E::OutOfRange, "x"},
        {"stick below -1", InputPacket(0, -1.01f), E::OutOfRange, "y"},
        {"buttons beyond the one bit", InputPacket(0, 0, 2), E::OutOfRange, "buttons"},
        {"deactivate time negative",
         Packet(M::RPC_DeactivateBall,
                [](net::WireWriter& w) {
                    // The times and positions of this call travel as whole thousandths, so -1 is
                    // -0.001, the smallest step below zero. The zeros fill the remaining fields,
                    // so the packet is not refused for its length.
                    w.U16(1), w.I32(-1), w.I32(0), w.I32(0), w.I32(0), w.I32(0);
                }),
         E::OutOfRange, "deactivateTime"},
        {"unknown shutdown reason", Packet(M::Shutdown, [](net::WireWriter& w) { w.U8(200); }),
         E::OutOfRange, "reason"},
        {"empty room name", Packet(M::JoinRoom, [](net::WireWriter& w) { Text(w, ""); }),
         E::OutOfRange, "room"},
        {"nine snapshot entries",
         Packet(M::Snapshot, [](net::WireWriter& w) { w.U32(1), w.U32(0), w.U8(9); }),
         E::OutOfRange, "entries"},
        {"snapshot entry form 2",
         Packet(M::Snapshot,
                [](net::WireWriter& w) {
                    // Carries the bytes of a whole entry after the form, so the form value is at
                    // fault and not a short packet.
                    w.U32(1), w.U32(0), w.U8(1), w.U16(1), w.U8(2), w.I16(0), w.I16(0), w.I16(0),
                        w.U16(0);
                }),
         E::OutOfRange, "entries.form"},
        // Three small components at their largest cannot belong to a unit quaternion.
        {"rotation not a unit quaternion",
         Packet(M::SpawnRequest,
                [](net::WireWriter& w) {
                    w.U16(1), w.U8(1), w.U8(1), w.F32(0), w.F32(0), w.F32(0), w.U32(0x3FFFFFFF);
                }),
         E::OutOfRange, "rotation"},
        {"stick not a number", InputPacket(nan, 0), E::NonFinite, "x"},
        {"stick infinite", InputPacket(0, -inf), E::NonFinite, "y"},
        {"spawn position infinite",
         Packet(M::SpawnRequest,
                [inf](net::WireWriter& w) {
                    // Infinity sits in the second of the three coordinates, so the refusal has to
                    // name y and not merely the position.
                    w.U16(1), w.U8(1), w.U8(1), w.F32(0), w.F32(inf), w.F32(0), w.U32(0);
                }),
         E::NonFinite, "y"},
        {"name cut in a character", Packet(M::RPC_ClientInfo, info(0, "Ann\xC3")), E::BadText,
         "userName"},
        {"name with a stray continuation byte", Packet(M::RPC_ClientInfo, info(0, "A\x80n")),
         E::BadText, "userName"},
        {"overlong slash", Packet(M::JoinRoom, [](net::WireWriter& w) { Text(w, "\xC0\xAF"); }),
         E::BadText, "room"},
        {"surrogate half", Packet(M::JoinRoom, [](net::WireWriter& w) { Text(w, "\xED\xA0\x80"); }),
         E::BadText, "room"},
        {"control character", Packet(M::RPC_ClientInfo, info(0, "An\x01n")), E::BadText,
         "userName"},
        {"name turned around by a direction override",
         Packet(M::RPC_ClientInfo, info(0, "Ann\xE2\x80\xAEssoJ")), E::BadText, "userName"},
        {"name of 25 characters", Packet(M::RPC_ClientInfo, info(0, std::string(25, 'a'))),
         E::TextTooLong, "userName"},
        {"room name of 25 two-byte characters",
         Packet(M::JoinRoom,
                [](net::WireWriter& w) {
                    std::string s;
                    // Each pass adds one character of two bytes, so the text is 50 bytes long but
                    // 25 characters, the same count as the refused name of 25 letters.
                    for (int i = 0; i < 25; ++i) s += "\xC3\xA9";
                    Text(w, s);
                }),
         E::TextTooLong, "room"},
    };
    return cases;
}

}  // namespace hr::test
