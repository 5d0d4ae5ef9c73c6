#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr::platform::net {

// The online protocol: every message the server and the game exchange, declared once in
// kMessages (Protocol.cpp). Encoding, decoding and every range check are driven by that table,
// so the server and the game refuse the same things.
//
// A packet is one message: its number (one byte), then its fields in table order,
// little-endian. A decoder takes the whole packet or nothing.

inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr std::string_view kLobbyName = "HoopRumble";
inline constexpr std::size_t kMaxMessageBytes = 256;  // no declared message comes near it
inline constexpr std::size_t kMaxNameChars = 24;      // user and room names, in code points
inline constexpr std::size_t kMaxSceneChars = 32;
inline constexpr std::size_t kMaxSnapshotEntries = 8;
inline constexpr int kCharacterLooks = 6;      // looks of a character template
inline constexpr int kPowerUpSpawnPoints = 6;  // spawn points of the court
inline constexpr int kPowerUpKinds = 6;        // power-up set-ups of the power-ups template

// Channel 0 is reliable and ordered, channel 1 unreliable and sequenced (late ones dropped).
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };

enum class MsgId : uint8_t {
    // room control
    Hello = 1,
    Welcome = 2,
    QuickMatch = 3,
    JoinRoom = 4,
    RoomJoined = 5,
    PlayerJoined = 6,
    PlayerLeft = 7,
    CloseRoom = 8,
    RoomClosed = 9,
    LeaveRoom = 10,
    Shutdown = 11,
    SceneSwitch = 12,
    SceneLoaded = 13,
    SpawnRequest = 14,
    Spawn = 15,
    Despawn = 16,
    MatchSettings = 17,
    // every network tick
    Input = 32,
    Snapshot = 33,
    // NetworkPlayer's remote calls, numbered 1..17 within the component
    RPC_ClientInfo = 64,
    RPC_ServerInfo,
    RPC_Locked,
    RPC_TryToStealBalll,
    RPC_CantStealBalll,
    RPC_GrabBall,
    RPC_ShootReady,
    RPC_Shoot,
    RPC_Goal,
    RPC_DunkStart,
    RPC_DunkDone,
    RPC_StealBall,
    RPC_SantraDone,
    RPC_CornerDone,
    RPC_Lighting,
    RPC_Explode,
    RPC_GameOver,
    // NetworkBall's
    RPC_DeactivateBall = 96,
    // NetworkPowerUps'
    RPC_SpawnPowerUp = 112,
    RPC_RemoveSpawnedPowerUp,
    RPC_PickPowerUp,
};

// Who may put a message on the wire.
enum class Sender : uint8_t {
    Server,          // only the server
    AnyPeer,         // any peer (room control)
    Master,          // only the room's master client
    SpawnRule,       // the master anything; the client peer only its own networked player, once
    InputAuthority,  // the input authority of the addressed object
    StateAuthority,  // the state authority of the addressed object (the master client)
};

// Where the server forwards a peer's message.
enum class Route : uint8_t {
    Server,            // handled by the server, not forwarded
    ToOther,           // to the other peer of the room
    ToStateAuthority,  // to the addressed object's state authority, unless that is the sender
    ToInputAuthority,  // to the addressed object's input authority, unless that is the sender
};

// The delivery patterns of remote calls: 1 state authority to all, 2 input authority to state
// authority, 3 state authority to input authority. 0 for messages that are not remote calls.
enum class Pattern : uint8_t { None = 0, StateToAll = 1, InputToState = 2, StateToInput = 3 };

// The networked objects; a remote call names the one component it is addressed to.
enum class ObjectKind : uint8_t { None = 0, Player = 1, Ball = 2, PowerUps = 3 };

enum class ShutdownReason : uint8_t {
    Normal = 0,
    OpponentLeft = 1,
    ServerClosing = 2,
    ProtocolMismatch = 3,
    RoomFull = 4,
    ServerFull = 5,  // out of rooms or peers
    RuleBreaking = 6,
    Timeout = 7,  // no hello, or idle in the lobby too long
    Count
};
std::string_view ShutdownReasonName(ShutdownReason r);

enum class FieldType : uint8_t {
    U8,  // whole number in [min, max], or one of `allowed`
    U16,
    U32,
    F32,      // finite, in [min, max]
    Milli32,  // a real number carried as value x 1000 in a signed 32-bit integer
    Text,     // length byte, then UTF-8 of minChars..maxChars code points, no control characters
    Quat32,   // a unit quaternion in 4 bytes (Quantize.h)
    Entries,  // count byte, then up to maxChars transform entries
};

struct FieldSpec {
    std::string_view name;
    FieldType type;
    double min = 0, max = 0;         // numbers; for text the code point limits
    std::span<const int> allowed{};  // when not empty, the only values a whole number may take
};

struct MessageSpec {
    MsgId id;
    std::string_view name;
    Channel channel;
    Sender sender;
    Route route;
    Pattern pattern;
    ObjectKind target;  // remote calls and input: the kind of object they are addressed to
    uint8_t number;     // remote calls: the number within their component, from 1
    std::span<const FieldSpec> fields;
};

std::span<const MessageSpec> AllMessages();
const MessageSpec* FindSpec(MsgId id);
const MessageSpec* FindSpec(uint8_t number);

// One object's transform in a snapshot. Players carry their yaw only; positions travel in
// millimetres (Quantize.h).
struct TransformEntry {
    uint16_t object = 0;
    bool yawOnly = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

struct Value {
    double number = 0;  // every whole or real field
    std::string text;
    glm::quat quat{1, 0, 0, 0};
    std::vector<TransformEntry> entries;

    Value() = default;
    Value(double n) : number(n) {}
    Value(int n) : number(n) {}
    Value(unsigned n) : number(n) {}
    Value(std::string t) : text(std::move(t)) {}
    Value(const char* t) : text(t) {}
    Value(glm::quat q) : quat(q) {}
    Value(std::vector<TransformEntry> e) : entries(std::move(e)) {}
};

// A message in memory: its number and one value per field of its table row, in order.
struct Message {
    MsgId id{};
    std::vector<Value> values;

    const MessageSpec& spec() const;
    // Field by its table name; a name the message does not have is a programming error.
    const Value& Field(std::string_view name) const;
    Value& Field(std::string_view name);
    int Int(std::string_view name) const { return static_cast<int>(Field(name).number); }
    float Float(std::string_view name) const { return static_cast<float>(Field(name).number); }
    const std::string& Text(std::string_view name) const { return Field(name).text; }
    // Addressed object of remote calls, input and despawns; 0 for others.
    uint16_t Object() const;
};

// Builds a message from its values in table order (an assert checks the count).
Message Make(MsgId id, std::vector<Value> values = {});

enum class DecodeError : uint8_t {
    None,
    Empty,
    UnknownMessage,
    Truncated,
    TrailingBytes,  // longer than the message's declared size
    Oversized,      // longer than any message may be
    OutOfRange,
    NonFinite,
    BadText,  // not valid UTF-8, or a control character
    TextTooLong,
    Count
};
std::string_view DecodeErrorName(DecodeError e);

struct DecodeResult {
    DecodeError error = DecodeError::None;
    std::string field;  // the field that failed, empty when the message number did
    bool ok() const { return error == DecodeError::None; }
    std::string Describe() const;
};

// Checks every value against the table; encodes only a message that would decode. On failure
// `out` is left empty and the result names the field.
DecodeResult Encode(const Message& message, std::vector<uint8_t>& out);
std::vector<uint8_t> EncodeOrEmpty(const Message& message);

// Decodes one whole packet. `out` is written only on success, so a refused packet changes
// nothing.
DecodeResult Decode(std::span<const uint8_t> packet, Message& out);

// The value a receiver sees for a real field of the given type (the Milli32 rounding).
double OnTheWire(FieldType type, double value);

}  // namespace hr::platform::net
