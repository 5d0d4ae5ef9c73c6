/*
 * Each test starts a real server process of its own and plays the phones' part with protocol-level
 * peers, sending single messages and checking what comes back. What a peer can see is read from
 * its message queue, and what only the server knows comes from the counters of a stats line
 * written once all earlier messages have been handled. To prove that something was not forwarded,
 * a test sends a marker right behind it and requires the marker to be the very next message at the
 * other end. Counters run for the life of a process, so tests that check many cases on one server
 * compare a value before and after.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/net/MalformedCases.h"
#include "server/ServerHarness.h"

namespace hr::test {
namespace {

using net::Message;
using net::MsgId;
using net::ShutdownReason;

// A field of a message that may not have come; -1 when it did not.
int Get(const std::optional<Message>& m, const char* field) {
    // Peer ids are unsigned, so -1 cannot match one: a message that did not come fails the
    // comparison as an ordinary mismatch instead of reading an empty optional.
    return m ? m->Int(field) : -1;
}
int Reason(const std::optional<Message>& m) {
    return Get(m, "reason");
}

// A message the other peer should see next: proof that what came before it went nowhere.
Message Marker(const std::string& tag) {
    // SceneLoaded carries free text and is passed on from either peer to the other, so both sides
    // can send markers, and a tag of its own tells each one from a late earlier marker.
    return net::Make(MsgId::SceneLoaded, {tag});
}

// Takes the message with Next, because Expect would step over a wrongly forwarded message and
// leave it queued. The peer's queue must therefore be empty beforehand: anything unread from an
// earlier step fails here too. A failed ASSERT leaves only this helper, and the calling test runs
// on.
void ExpectNextIsMarker(TestPeer& peer, const std::string& tag) {
    auto next = peer.Next();
    ASSERT_TRUE(next) << "nothing arrived";
    ASSERT_EQ(next->id, MsgId::SceneLoaded) << "got " << next->spec().name;
    EXPECT_EQ(next->Text("scene"), tag);
}

// The second quick match must fill the room the first one opened, and that closes it, so the third
// has nowhere to go but a room of its own.
TEST(RoomServer, QuickMatchMeetsTheFirstIsMasterAndAThirdOpensANewRoom) {
    ServerProcess server;
    ASSERT_NE(server.port(), 0);
    TestPeer a(server.port()), b(server.port()), c(server.port());
    ASSERT_TRUE(a.connected() && b.connected() && c.connected());
    uint16_t ida = a.Hello(), idb = b.Hello(), idc = c.Hello();
    // Ids are used as truth values here: 0 means that no id was given.
    ASSERT_TRUE(ida && idb && idc);
    EXPECT_NE(ida, idb);

    a.Send(net::Make(MsgId::QuickMatch));
    auto joinedA = a.Expect(MsgId::RoomJoined);
    ASSERT_TRUE(joinedA);
    EXPECT_EQ(joinedA->Int("master"), ida);
    EXPECT_EQ(joinedA->Int("quick"), 1);
    // A peer is told of its own joining as well, so this notice has to be taken before the one
    // about the second player can be checked.
    EXPECT_EQ(Get(a.Expect(MsgId::PlayerJoined), "peer"), ida);

    b.Send(net::Make(MsgId::QuickMatch));
    auto joinedB = b.Expect(MsgId::RoomJoined);
    ASSERT_TRUE(joinedB);
    EXPECT_EQ(joinedB->Int("master"), ida);
    EXPECT_EQ(joinedB->Int("local"), idb);
    // Both players in join order on the joiner; the newcomer on the master.
    EXPECT_EQ(Get(b.Expect(MsgId::PlayerJoined), "peer"), ida);
    // Two Expect calls for the same kind take the messages in the order they arrived, so this pair
    // checks the join order, master first.
    EXPECT_EQ(Get(b.Expect(MsgId::PlayerJoined), "peer"), idb);
    EXPECT_EQ(Get(a.Expect(MsgId::PlayerJoined), "peer"), idb);
    // Both peers hear that the room is closed as soon as it is full; nobody has to ask for it.
    EXPECT_TRUE(a.Expect(MsgId::RoomClosed));
    EXPECT_TRUE(b.Expect(MsgId::RoomClosed));

    c.Send(net::Make(MsgId::QuickMatch));
    auto joinedC = c.Expect(MsgId::RoomJoined);
    ASSERT_TRUE(joinedC);
    // Being master of the room it joined shows that the third peer opened it.
    EXPECT_EQ(joinedC->Int("master"), idc) << "a full room took a third peer";
    auto stats = server.FreshStats();
    // Two rooms are the full one of a and b and the new one of c; only the latter still has a
    // place, hence one open room for three peers.
    EXPECT_EQ(stats["rooms"], 2);
    EXPECT_EQ(stats["open_rooms"], 1);
    EXPECT_EQ(stats["peers"], 3);
}

TEST(RoomServer, NamedRoomMeetsAndRefusesAThirdPeer) {
    ServerProcess server;
    TestPeer a(server.port()), b(server.port()), c(server.port()), d(server.port());
    uint16_t ida = a.Hello();
    // The returned ids are dropped because Hello also leaves them in the peer's id field, which
    // the checks below read.
    b.Hello(), c.Hello(), d.Hello();
    a.Send(net::Make(MsgId::JoinRoom, {"Friday court"}));
    auto ja = a.Expect(MsgId::RoomJoined);
    ASSERT_TRUE(ja);
    EXPECT_EQ(ja->Text("room"), "Friday court");
    EXPECT_EQ(ja->Int("quick"), 0);
    // Another name is another room; a quick match never lands in a named one.
    d.Send(net::Make(MsgId::QuickMatch));
    // At this point the named room has one player and a free place, so a quick match that ignored
    // the difference would have landed there with a as master.
    EXPECT_EQ(Get(d.Expect(MsgId::RoomJoined), "master"), d.id);

    b.Send(net::Make(MsgId::JoinRoom, {"Friday court"}));
    auto jb = b.Expect(MsgId::RoomJoined);
    ASSERT_TRUE(jb);
    EXPECT_EQ(jb->Int("master"), ida);
    EXPECT_TRUE(b.Expect(MsgId::RoomClosed));
    // The notice of the master's own joining is still queued from when it opened the room, so it
    // comes out first and b's second.
    EXPECT_EQ(Get(a.Expect(MsgId::PlayerJoined), "peer"), ida);
    EXPECT_EQ(Get(a.Expect(MsgId::PlayerJoined), "peer"), b.id);

    c.Send(net::Make(MsgId::JoinRoom, {"Friday court"}));
    // A full named room answers with a Shutdown that gives the reason, but the connection stays
    // up: the same peer joins another room at the end.
    EXPECT_EQ(Reason(c.Expect(MsgId::Shutdown)), static_cast<int>(ShutdownReason::RoomFull));
    // This passes only by waiting the whole time out, so the wait is kept far below the default of
    // 3 s.
    EXPECT_FALSE(a.Expect(MsgId::PlayerJoined, 300)) << "the master heard of a third peer";
    EXPECT_EQ(server.Refused("room_full"), 1u);
    // The refused peer is still welcome elsewhere.
    c.Send(net::Make(MsgId::JoinRoom, {"Saturday court"}));
    EXPECT_EQ(Get(c.Expect(MsgId::RoomJoined), "master"), c.id);
}

// Sends one message for each forwarding pattern, from the side entitled to send it, and checks
// that it reaches the other peer unchanged and does not come back.
TEST(RoomServer, ForwardsEachMessageByItsPattern) {
    ServerProcess server;
    Room room = MakeRoom(server.port(), "patterns");
    // An object id of 0 means that its spawn did not come through; the cases below address all
    // four objects.
    ASSERT_TRUE(room.masterPlayer && room.clientPlayer && room.ball && room.powerUps);
    TestPeer &m = *room.master, &c = *room.client;

    struct Case {
        const char* what;
        bool fromMaster;
        Message msg;
    } cases[] = {
        {"state to all", true, net::Make(MsgId::RPC_Goal, {room.masterPlayer, 3, 2, 1})},
        {"state to all on the ball", true,
         net::Make(MsgId::RPC_DeactivateBall, {room.ball, 2.0006f, 0, 2, 0, 91.5f})},
        {"state to all on the power-ups", true,
         net::Make(MsgId::RPC_PickPowerUp, {room.powerUps, 1, 2})},
        {"input to state", false, net::Make(MsgId::RPC_ClientInfo, {room.clientPlayer, 4, "Mia"})},
        {"state to input", true, net::Make(MsgId::RPC_Locked, {room.clientPlayer, 1})},
        {"input record", false, net::Make(MsgId::Input, {120, room.clientPlayer, 1, -1.f, 0.5f})},
        {"snapshot", true,
         net::Make(MsgId::Snapshot, {121, 0,
                                     std::vector<net::TransformEntry>{
                                         {room.masterPlayer, true, {1, 0, 2}, {1, 0, 0, 0}},
                                         {room.ball, false, {0, 2, 0}, {1, 0, 0, 0}}}})},
        {"scene switch", true, net::Make(MsgId::SceneSwitch, {"LevelNetwork"})},
        {"match settings", true, net::Make(MsgId::MatchSettings, {30})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestPeer& from = k.fromMaster ? m : c;
        TestPeer& to = k.fromMaster ? c : m;
        from.Send(k.msg);
        auto got = to.Expect(k.msg.id);
        ASSERT_TRUE(got);
        // Comparing the encoded bytes checks all the fields at once, whatever the kind of message.
        EXPECT_EQ(net::EncodeOrEmpty(*got), net::EncodeOrEmpty(k.msg));
        // By now the other peer has the message, so a short wait is enough to catch an echo.
        EXPECT_FALSE(from.Expect(k.msg.id, 100)) << "echoed back to its sender";
    }
    // The master's own player: its input and its info stay with the master.
    m.Send(net::Make(MsgId::RPC_ClientInfo, {room.masterPlayer, 1, "Max"}));
    // A lock goes from the master to the player's owner, and here these are the same peer, so
    // there is nobody to forward it to.
    m.Send(net::Make(MsgId::RPC_Locked, {room.masterPlayer, 1}));
    m.Send(Marker("after own"));
    ExpectNextIsMarker(c, "after own");
    // Both messages were allowed and just had no one to go to, so they must not be counted as
    // breaches of authority.
    EXPECT_EQ(server.FreshStats()["refused"]["authority"], 0);
}

// Each case is well formed but comes from the wrong peer, names an object that does not fit, or
// comes at the wrong time. It must reach nobody and raise its counter by exactly one.
TEST(RoomServer, RefusesEveryMessageFromAPeerWithoutTheAuthorityAndCountsIt) {
    ServerProcess server;
    Room room = MakeRoom(server.port(), "authority");
    ASSERT_TRUE(room.masterPlayer && room.clientPlayer && room.ball && room.powerUps);
    // The glm constructor takes w first, so this is the identity rotation.
    const glm::quat id(1, 0, 0, 0);
    struct Case {
        const char* what;
        bool fromMaster;
        Message msg;
        const char* counter;
    } cases[] = {
        {"match action from the client", false,
         net::Make(MsgId::RPC_Goal, {room.clientPlayer, 2, 0, 0}), "authority"},
        {"server info from the client", false,
         net::Make(MsgId::RPC_ServerInfo, {room.clientPlayer, 0, "x"}), "authority"},
        {"lock from the client", false, net::Make(MsgId::RPC_Locked, {room.clientPlayer, 0}),
         "authority"},
        {"game over from the client", false, net::Make(MsgId::RPC_GameOver, {room.masterPlayer, 1}),
         "authority"},
        {"ball call from the client", false,
         net::Make(MsgId::RPC_DeactivateBall, {room.ball, 1, 0, 0, 0, 10}), "authority"},
        {"power-up call from the client", false,
         net::Make(MsgId::RPC_SpawnPowerUp, {room.powerUps, 0, 0}), "authority"},
        {"snapshot from the client", false,
         net::Make(MsgId::Snapshot, {1, 0, std::vector<net::TransformEntry>{}}), "authority"},
        {"scene switch from the client", false, net::Make(MsgId::SceneSwitch, {"Level"}),
         "authority"},
        {"closing the room from the client", false, net::Make(MsgId::CloseRoom), "authority"},
        {"match settings from the client", false, net::Make(MsgId::MatchSettings, {10}),
         "authority"},
        {"despawn from the client", false, net::Make(MsgId::Despawn, {room.ball}), "authority"},
        {"ball spawn from the client", false,
         net::Make(MsgId::SpawnRequest, {1, 2, 0, 0, 2, 0, id}), "authority"},
        {"second own player from the client", false,
         net::Make(MsgId::SpawnRequest, {1, 1, 1, 0, 0, 0, id}), "authority"},
        {"input for the master's player", false,
         net::Make(MsgId::Input, {5, room.masterPlayer, 0, 1, 0}), "authority"},
        {"client info for the client's player from the master", true,
         net::Make(MsgId::RPC_ClientInfo, {room.clientPlayer, 0, "x"}), "authority"},
        {"input for the client's player from the master", true,
         net::Make(MsgId::Input, {5, room.clientPlayer, 0, 1, 0}), "authority"},
        {"a server message from a peer", true, net::Make(MsgId::PlayerLeft, {room.client->id}),
         "authority"},
        {"a spawn announced by a peer", true,
         net::Make(MsgId::Spawn, {40, 0, 2, room.master->id, 0, 0, 0, 0, id}), "authority"},
        {"player call on the ball", true, net::Make(MsgId::RPC_GrabBall, {room.ball}),
         "unknown_object"},
        {"call on an object nobody spawned", true, net::Make(MsgId::RPC_GrabBall, {999}),
         "unknown_object"},
        {"snapshot of an unknown object", true,
         net::Make(MsgId::Snapshot,
                   {1, 0, std::vector<net::TransformEntry>{{777, true, {}, {1, 0, 0, 0}}}}),
         "unknown_object"},
        {"a second hello", true, net::Make(MsgId::Hello, {net::kProtocolVersion}), "state"},
        {"a join while in a room", false, net::Make(MsgId::QuickMatch), "state"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestPeer& from = k.fromMaster ? *room.master : *room.client;
        TestPeer& other = k.fromMaster ? *room.client : *room.master;
        // Many cases share a counter, so only the difference tells what this one added.
        uint64_t before = server.Refused(k.counter);
        from.Send(k.msg);
        std::string tag = "mark " + std::to_string(++n);
        // Sent by the same peer behind the refused message: if that one had been forwarded, the
        // other side would find it before the marker.
        from.Send(Marker(tag));
        ExpectNextIsMarker(other, tag);
        EXPECT_EQ(server.Refused(k.counter), before + 1);
    }
    // Refused, not put out: both still play.
    room.master->Send(net::Make(MsgId::RPC_GrabBall, {room.masterPlayer}));
    // All the cases ran in one room, so an accepted call at the end shows that the refusals cost
    // neither peer its place.
    EXPECT_TRUE(room.client->Expect(MsgId::RPC_GrabBall));
}

// Feeds the server the shared table of malformed packets. The name of the decode error each case
// expects is also the name of the counter that must go up.
TEST(RoomServer, RefusesMalformedPacketsWithTheirCounterAndForwardsNothing) {
    ServerProcess server;
    Room room = MakeRoom(server.port(), "malformed");
    int n = 0;
    for (const auto& c : MalformedCases()) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty()) continue;  // the transport carries no empty packets
        std::string counter(net::DecodeErrorName(c.error));
        uint64_t before = server.Refused(counter);
        // The first byte is the message number. Sending on that message's own channel keeps the
        // packet from being refused for its channel before its content is looked at; an unknown
        // number has no channel, so it goes on the reliable one.
        auto number = net::FindSpec(c.bytes[0]);
        auto channel = number ? number->channel : net::Channel::Reliable;
        room.master->SendRaw(channel, c.bytes);
        // Counts only the packets really sent. After every twelfth a new room is made while the
        // old peers are still connected, so it needs a name of its own, or its peers would meet
        // the full old room.
        std::string tag = "mark " + std::to_string(++n);
        room.master->Send(Marker(tag));
        ExpectNextIsMarker(*room.client, tag);
        EXPECT_EQ(server.Refused(counter), before + 1);
        // A third of the cases is enough per peer before the strike limit; start afresh.
        if (n % 12 == 0) room = MakeRoom(server.port(), "malformed " + std::to_string(n));
    }
    // A valid message on the wrong channel is refused too.
    uint64_t before = server.Refused("wrong_channel");
    // The content is a valid marker and only the channel is wrong, so nothing but the channel
    // check can refuse it.
    room.master->SendRaw(net::Channel::Unreliable, net::EncodeOrEmpty(Marker("x")));
    room.master->Send(Marker("after"));
    ExpectNextIsMarker(*room.client, "after");
    EXPECT_EQ(server.Refused("wrong_channel"), before + 1);
}

TEST(RoomServer, RefusesAPeerBeforeItsHelloAndOneOfAnotherVersion) {
    ServerProcess server;
    TestPeer early(server.port());
    early.Send(net::Make(MsgId::QuickMatch));
    early.Send(net::Make(MsgId::JoinRoom, {"a"}));
    // Both requests would have led to a RoomJoined had they been served, so one wait covers the
    // two.
    EXPECT_FALSE(early.Expect(MsgId::RoomJoined, 300));
    auto stats = server.FreshStats();
    // Each of the two early messages counts, and neither opened a room.
    EXPECT_EQ(stats["refused"]["before_hello"], 2);
    EXPECT_EQ(stats["rooms"], 0);
    // After its hello the same peer is served.
    early.Hello();
    early.Send(net::Make(MsgId::QuickMatch));
    EXPECT_TRUE(early.Expect(MsgId::RoomJoined));

    TestPeer old(server.port());
    old.Send(net::Make(MsgId::Hello, {net::kProtocolVersion + 1}));
    EXPECT_EQ(Reason(old.Expect(MsgId::Shutdown)),
              static_cast<int>(ShutdownReason::ProtocolMismatch));
    // Unlike a message sent too early, a wrong version ends the connection after the reason has
    // been given.
    EXPECT_TRUE(old.WaitDisconnected(3000));
    EXPECT_EQ(server.Refused("version"), 1u);
}

TEST(RoomServer, NoticesAVanishedPeerAndShutsTheRoomForTheOther) {
    // The shortened timeout lets the loss be noticed well within the 6 s the master waits below.
    ServerProcess server({"--peer-timeout-ms", "1000"});
    Room room = MakeRoom(server.port(), "vanish");
    // Kept from before the loss, to compare with the id the server reports.
    uint16_t gone = room.client->id;
    room.client->Vanish();
    auto left = room.master->Expect(MsgId::PlayerLeft, 6000);
    ASSERT_TRUE(left) << "the vanished peer was never noticed";
    EXPECT_EQ(left->Int("peer"), gone);
    // The one left behind gets two messages: who left, and that its room is over.
    EXPECT_EQ(Reason(room.master->Expect(MsgId::Shutdown)),
              static_cast<int>(ShutdownReason::OpponentLeft));
    auto stats = server.FreshStats();
    EXPECT_EQ(stats["dropped"]["vanished"], 1);
    EXPECT_EQ(stats["rooms"], 0);
    // The master loses its room but not its connection, so it still counts as a peer.
    EXPECT_EQ(stats["peers"], 1);
    // The name is free again.
    TestPeer next(server.port());
    next.Hello();
    next.Send(net::Make(MsgId::JoinRoom, {"vanish"}));
    // Coming in as master shows that the room was opened anew, not joined in some leftover state.
    EXPECT_EQ(Get(next.Expect(MsgId::RoomJoined), "master"), next.id);
}

// The same flood tests two things: messages over the limit are not forwarded, and a sender that
// goes on regardless is put out, which ends the room for the other peer too.
TEST(RoomServer, HoldsAPeerToItsRateAndPutsOutOneThatKeepsBreakingIt) {
    ServerProcess server({"--rate-messages", "20"});
    Room room = MakeRoom(server.port(), "flood");
    // The room's set-up spent some of the burst; let it refill.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (int i = 0; i < 200; ++i) room.master->Send(Marker("flood"));
    auto arrived = room.client->Drain(1000);
    std::size_t forwarded = 0;
    int clientTold = -1;
    for (const auto& m : arrived) {
        forwarded += m.id == MsgId::SceneLoaded;
        // Drain takes everything out of the queue, so the client's own Shutdown has to be picked
        // up here; a later Expect would not find it.
        if (m.id == MsgId::Shutdown) clientTold = m.Int("reason");
    }
    // With the limit set to 20, about that many of the 200 markers get through; the bounds leave
    // room for timing on either side.
    EXPECT_GE(forwarded, 15u);
    EXPECT_LE(forwarded, 30u);
    auto stats = server.FreshStats();
    EXPECT_GE(stats["refused"]["rate"], 33);
    EXPECT_EQ(stats["dropped"]["rule_breaking"], 1);
    EXPECT_EQ(Reason(room.master->Expect(MsgId::Shutdown)),
              static_cast<int>(ShutdownReason::RuleBreaking));
    EXPECT_TRUE(room.master->WaitDisconnected(3000));
    EXPECT_EQ(clientTold, static_cast<int>(ShutdownReason::OpponentLeft));
}

// Connecting is not enough to keep a place: without a Hello the peer is told of the timeout and
// then disconnected.
TEST(RoomServer, PutsOutAPeerThatNeverSaysHello) {
    ServerProcess server({"--hello-timeout-ms", "300"});
    TestPeer silent(server.port());
    ASSERT_TRUE(silent.connected());
    EXPECT_EQ(Reason(silent.Expect(MsgId::Shutdown, 3000)),
              static_cast<int>(ShutdownReason::Timeout));
    EXPECT_TRUE(silent.WaitDisconnected(3000));
    EXPECT_EQ(server.FreshStats()["dropped"]["hello_timeout"], 1);
}

// Both limits answer with the same reason, ServerFull, and only the counters tell them apart:
// rooms_full for a second room, peers_full for a fourth peer.
TEST(RoomServer, KeepsToItsRoomAndPeerLimits) {
    ServerProcess server({"--max-rooms", "1", "--max-peers", "3"});
    TestPeer a(server.port()), b(server.port()), c(server.port());
    a.Hello(), b.Hello(), c.Hello();
    a.Send(net::Make(MsgId::JoinRoom, {"one"}));
    EXPECT_TRUE(a.Expect(MsgId::RoomJoined));
    b.Send(net::Make(MsgId::JoinRoom, {"two"}));
    EXPECT_EQ(Reason(b.Expect(MsgId::Shutdown)), static_cast<int>(ShutdownReason::ServerFull));
    EXPECT_EQ(server.Refused("rooms_full"), 1u);
    // The peer refused a room keeps its connection, so a, b and c fill all three places and d is
    // turned away without having sent anything.
    TestPeer d(server.port());
    EXPECT_EQ(Reason(d.Expect(MsgId::Shutdown)), static_cast<int>(ShutdownReason::ServerFull));
    EXPECT_TRUE(d.WaitDisconnected(3000));
    EXPECT_EQ(server.Refused("peers_full"), 1u);
}

TEST(RoomServer, TellsEveryPeerAndExitsCleanlyOnTheSignals) {
    // Each signal gets a new server, which also keeps the room number in the log line at 1.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ServerProcess server;
        Room room = MakeRoom(server.port(), "closing");
        // Stop returns after the exit, so the notices read below must have been sent before the
        // process ended.
        EXPECT_EQ(server.Stop(signal), 0);
        EXPECT_EQ(Reason(room.master->Expect(MsgId::Shutdown)),
                  static_cast<int>(ShutdownReason::ServerClosing));
        EXPECT_EQ(Reason(room.client->Expect(MsgId::Shutdown)),
                  static_cast<int>(ShutdownReason::ServerClosing));
        EXPECT_NE(server.Stderr().find("room 1: shut down (server closing)"), std::string::npos);
    }
}

}  // namespace
}  // namespace hr::test
