/*
 * Writes small JSON assets into a temporary folder, loads them through the static loaders and
 * compares the live objects, or the refusal message, with what the text says. The record and
 * component types declared first give the field reader and the reference remapper something to
 * work on, and are registered once for the suite. A test gets its own folder and engine, while the
 * template and data caches are static and outlive it. Scene loads advance with engine ticks, so
 * those tests pump the engine before they look at a result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/AssetCheck.h"
#include "platform/assets/DataAssets.h"
#include "platform/assets/PlatformTypes.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Scenes.h"
#include "platform/curves/Curve.h"
#include "platform/physics/Collider.h"
#include "support/TempDir.h"

namespace hr::platform {
namespace {

namespace fs = std::filesystem;

enum class Side { Home, Away };

struct Tuning {
    float speed = 0.f;
    std::vector<int> steps;
};

struct Look {
    Color skin;
    std::string label;
};

// Holds one field of every kind a template can set.
class Everything : public Component {
public:
    int count = 0;
    float speed = 0.f;
    bool on = false;
    std::string label;
    Vec3 offset{0.f};
    Quat turn = IdentityQuat();
    Color tint;
    Side side = Side::Home;
    std::vector<float> weights;
    std::vector<Look> looks;
    // A JSON path only names an object; the type of the field decides what is taken from it.
    // Body/Hand gives the object itself for hand, its SphereCollider for sensor and its Transform
    // for an entry of spots.
    SceneObject* hand = nullptr;
    Transform* point = nullptr;
    Everything* partner = nullptr;
    Ref<SphereCollider> sensor;
    std::vector<Transform*> spots;
    std::shared_ptr<const Curve> curve;
    std::shared_ptr<const Template> spawn;
    std::shared_ptr<const Tuning> tuning;
    // Remembers what partner held while the create hook ran. Looking at partner after
    // instantiation could not show this, because by then it is set whichever came first.
    bool createdWithPartner = false;
    void OnCreate() override { createdWithPartner = partner != nullptr; }
};

// Mixes a reference with a plain value. In a list it makes the copy step visit each element and
// redirect object while strength stays as it was.
struct Grip {
    SceneObject* object = nullptr;
    int strength = 0;
};

// References of every shape a field list can hold, one the code sets and one no list names.
class Wired : public Component {
public:
    SceneObject* inside = nullptr;
    Transform* point = nullptr;
    Wired* partner = nullptr;
    Ref<SphereCollider> sensor;
    std::vector<Transform*> spots;
    std::vector<Grip> grips;
    std::vector<Look> looks;
    SceneObject* outside = nullptr;
    // Registered with RemapOnly: a copy redirects it, but a file that sets it is refused.
    Transform* runTime = nullptr;
    // Absent from the field list, so a copy keeps the raw pointer, which still leads into the
    // original tree.
    Transform* unlisted = nullptr;
};

class AssetsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Side and Look go in before Everything, whose
    // fields use them, and Grip before Wired. The string given to each Add is the key used in the
    // JSON and the name shown in error paths.
    static void SetUpTestSuite() {
        RegisterPlatformTypes();
        RegisterEnum<Side>({{"Home", Side::Home}, {"Away", Side::Away}});
        RegisterStruct<Look>(FieldList<Look>().Add("skin", &Look::skin).Add("label", &Look::label));
        DataAssets::Register<Tuning>(
            "Tuning",
            FieldList<Tuning>().Add("speed", &Tuning::speed).Add("steps", &Tuning::steps));
        ComponentRegistry::Global().Register<Everything>("Everything",
                                                         FieldList<Everything>()
                                                             .Add("count", &Everything::count)
                                                             .Add("speed", &Everything::speed)
                                                             .Add("on", &Everything::on)
                                                             .Add("label", &Everything::label)
                                                             .Add("offset", &Everything::offset)
                                                             .Add("turn", &Everything::turn)
                                                             .Add("tint", &Everything::tint)
                                                             .Add("side", &Everything::side)
                                                             .Add("weights", &Everything::weights)
                                                             .Add("looks", &Everything::looks)
                                                             .Add("hand", &Everything::hand)
                                                             .Add("point", &Everything::point)
                                                             .Add("partner", &Everything::partner)
                                                             .Add("sensor", &Everything::sensor)
                                                             .Add("spots", &Everything::spots)
                                                             .Add("curve", &Everything::curve)
                                                             .Add("spawn", &Everything::spawn)
                                                             .Add("tuning", &Everything::tuning));
        RegisterStruct<Grip>(
            FieldList<Grip>().Add("object", &Grip::object).Add("strength", &Grip::strength));
        // The order of these calls matters to the copy test: it compares remappedNames as an
        // ordered list, so moving or adding a reference field here means changing that
        // expectation.
        ComponentRegistry::Global().Register<Wired>("Wired",
                                                    FieldList<Wired>()
                                                        .Add("inside", &Wired::inside)
                                                        .Add("point", &Wired::point)
                                                        .Add("partner", &Wired::partner)
                                                        .Add("sensor", &Wired::sensor)
                                                        .Add("spots", &Wired::spots)
                                                        .Add("grips", &Wired::grips)
                                                        .Add("looks", &Wired::looks)
                                                        .Add("outside", &Wired::outside)
                                                        .RemapOnly("runTime", &Wired::runTime));
    }
    // The fixture is new for each test, but the static caches still hold what the previous one
    // loaded. Dropping that first keeps LoadedCount from including older templates.
    void SetUp() override {
        Resources::UnloadUnused();
        DataAssets::ClearCache();
        Assets::SetRoot(dir.Path());
    }
    // Parent folders are created first because ofstream does not make them. The unnamed stream
    // closes at the end of its statement, so the text is written out before the next load.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir.Path() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Creates a set that resolves completely: Thing uses the curve Rise, the data asset
    // tuning/Fast and the template Marker, once as the spawn value and once as a nested child.
    // Another nested template would change the count of 2 expected in the release test.
    void WriteGood() {
        Write("data/curves/Rise.json", R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]})");
        Write("data/tuning/Fast.json", R"({"type": "Tuning", "speed": 4.5, "steps": [1, 2, 3]})");
        Write("templates/Marker.json", R"({"name": "Marker", "tag": "Spot", "layer": 4})");
        Write("templates/Thing.json", R"({
          "name": "Thing", "position": [1, 0, 2], "rotation": [0, 90, 0],
          "components": [{"type": "Everything", "count": 3, "speed": 2.5, "on": true,
              "label": "hi", "offset": [1, 2, 3], "turn": [0, 180, 0], "tint": "#ff8000",
              "side": "Away", "weights": [0.5, 1], "looks": [{"skin": [1, 0, 0], "label": "red"}],
              "hand": "Body/Hand", "point": "Body/Hand/Tip", "partner": "Body",
              "sensor": "Body/Hand", "spots": ["Body", "Body/Hand"], "curve": "Rise",
              "spawn": "Marker", "tuning": "tuning/Fast"}],
          "children": [
            {"name": "Body", "components": [{"type": "Everything", "label": "body"}],
             "children": [{"name": "Hand", "active": false,
                           "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}],
                           "children": [{"name": "Tip"}]}]},
            {"name": "Copy", "template": "Marker", "position": [0, 5, 0]}
          ]})");
    }
    test::TempDir dir;
    Engine engine;
};

TEST_F(AssetsTest, TemplateFieldsAndReferencesLandInTheCopy) {
    WriteGood();
    Scene& s = engine.GetScene();
    SceneObject& a = Resources::Instantiate(s, "Thing");
    // The explicit position replaces the one in the file: a stands at (1, 0, 2) as Thing.json
    // says, b at (9, 0, 9).
    SceneObject& b = Resources::Instantiate(s, "Thing", nullptr, {9, 0, 9}, IdentityQuat());
    auto* e = a.Get<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_TRUE(e->on);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->offset, Vec3(1, 2, 3));
    // Comparing a rotated vector avoids comparing quaternions, where q and -q mean the same turn.
    // The file gives [0, 180, 0] in degrees, so forward comes out reversed with z at -1, give or
    // take float error.
    EXPECT_NEAR((e->turn * kForward).z, -1.f, 1e-5f);
    // The hex pair 80 is 128, hence 128/255 for green, and six digits without an alpha pair give
    // an alpha of 1.
    EXPECT_EQ(e->tint, (Color{1.f, 128.f / 255.f, 0.f, 1.f}));
    EXPECT_EQ(e->side, Side::Away);
    EXPECT_EQ(e->weights, (std::vector<float>{0.5f, 1.f}));
    ASSERT_EQ(e->looks.size(), 1u);
    EXPECT_EQ(e->looks[0].label, "red");
    EXPECT_FLOAT_EQ(e->curve->Evaluate(0.5f), 0.5f);
    EXPECT_EQ(e->spawn->Name(), "Marker");
    EXPECT_FLOAT_EQ(e->tuning->speed, 4.5f);
    EXPECT_EQ(e->tuning, DataAssets::Get<Tuning>("tuning/Fast"));  // read once, shared

    // Every reference points into its own copy.
    SceneObject* hand = FindByPath(a, "Body/Hand");
    EXPECT_EQ(e->hand, hand);
    EXPECT_EQ(e->point, &FindByPath(a, "Body/Hand/Tip")->GetTransform());
    // Body carries an Everything of its own, labelled body, so partner must be that one and not
    // the root's.
    EXPECT_EQ(e->partner, FindByPath(a, "Body")->Get<Everything>());
    EXPECT_EQ(e->sensor.Get(), hand->Get<SphereCollider>());
    EXPECT_EQ(e->spots.size(), 2u);
    EXPECT_EQ(b.Get<Everything>()->hand, FindByPath(b, "Body/Hand"));
    // Catches references resolved once and reused for later copies, in which case b would point
    // into a.
    EXPECT_NE(b.Get<Everything>()->hand, e->hand);
    EXPECT_TRUE(e->createdWithPartner);  // references were set before the hooks ran

    EXPECT_EQ(a.GetTransform().Position(), Vec3(1, 0, 2));
    EXPECT_EQ(b.GetTransform().Position(), Vec3(9, 0, 9));
    EXPECT_FALSE(hand->IsActiveInHierarchy());
    EXPECT_TRUE(hand->Get<SphereCollider>()->IsTrigger());
    SceneObject* copy = FindByPath(a, "Copy");
    ASSERT_NE(copy, nullptr);
    // The child entry overrides the nested template's name and position, but the tag still comes
    // from Marker.json.
    EXPECT_EQ(copy->tag, "Spot");
    // A child's position in a file is relative to its parent. The root stands at (1, 0, 2) and
    // turns only about y, so in world space this child would be at (1, 5, 2).
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0, 5, 0));
}

// A copy of a live tree: every reference its field list names, run-time ones included, points
// into the copy; references out of the tree stay, and a field no list names is left alone.
TEST_F(AssetsTest, ACopyRemapsTheReferencesItsFieldListNames) {
    // Builds the template from text, with no file under the asset root. The path "." names the
    // root here, which is why spots[0] is expected to become the copy's own transform.
    auto rig = Template::Parse(R"({
      "name": "Rig",
      "components": [{"type": "Wired", "inside": "Arm/Hand", "point": "Arm", "partner": "Arm",
          "sensor": "Arm/Hand", "spots": [".", "Arm/Hand"],
          "grips": [{"object": "Arm", "strength": 2}], "looks": [{"label": "plain"}]}],
      "children": [{"name": "Arm", "components": [{"type": "Wired"}],
                    "children": [{"name": "Hand",
                                  "components": [{"type": "SphereCollider", "radius": 0.2}]}]}]})",
                               "rig.json", "rig");
    Scene& s = engine.GetScene();
    SceneObject& world = s.CreateObject("world");
    SceneObject& original = rig->Instantiate(s);
    auto* o = original.Get<Wired>();
    // These three are set on the live object after instantiation, so the copy can get them only
    // from original and not from the template text.
    o->outside = &world;
    o->runTime = &FindByPath(original, "Arm/Hand")->GetTransform();
    o->unlisted = &FindByPath(original, "Arm")->GetTransform();

    SceneObject& copy = s.Instantiate(original);
    auto* c = copy.Get<Wired>();
    SceneObject* arm = FindByPath(copy, "Arm");
    SceneObject* hand = FindByPath(copy, "Arm/Hand");
    EXPECT_EQ(c->inside, hand);
    EXPECT_EQ(c->point, &arm->GetTransform());
    EXPECT_EQ(c->partner, arm->Get<Wired>());
    EXPECT_EQ(c->sensor.Get(), hand->Get<SphereCollider>());
    EXPECT_EQ(c->spots, (std::vector<Transform*>{&copy.GetTransform(), &hand->GetTransform()}));
    ASSERT_EQ(c->grips.size(), 1u);
    EXPECT_EQ(c->grips[0].object, arm);
    EXPECT_EQ(c->grips[0].strength, 2);
    ASSERT_EQ(c->looks.size(), 1u);
    EXPECT_EQ(c->looks[0].label, "plain");
    // The field list names it, yet it stays unchanged because world lies outside the copied tree
    // and has no counterpart in the copy.
    EXPECT_EQ(c->outside, &world);
    EXPECT_EQ(c->runTime, &hand->GetTransform());
    EXPECT_EQ(c->unlisted, o->unlisted);
    EXPECT_EQ(o->inside, FindByPath(original, "Arm/Hand"));  // the original keeps its own

    // A record without references is not walked; the run-time field is remapped yet unauthorable.
    EXPECT_EQ(ComponentRegistry::Global().Find("Wired")->remappedNames,
              (std::vector<std::string>{"inside", "point", "partner", "sensor", "spots", "grips",
                                        "outside", "runTime"}));
    // EXPECT_THROW would hide the exception, and the field path has to be read from it.
    // ADD_FAILURE records a failure without throwing, so it marks the case where Parse accepts the
    // text.
    try {
        Template::Parse(R"({"components": [{"type": "Wired", "runTime": "."}]})", "t.json", "t");
        ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.FieldPath(), "components[0].runTime");
    }
}

// Sends one bad template per row through Load and looks for the file, the field path and the
// reason. Faults must show at load time: a wrong path such as Body/Foot is refused before anything
// is instantiated.
TEST_F(AssetsTest, BrokenFilesNameTheFileAndTheField) {
    WriteGood();
    struct Case {
        const char* name;
        // Empty means no file is written, which is how the Missing row gets its error.
        std::string text;
        std::string message;
    } cases[] = {
        {"Missing", "", "templates/Missing.json: no such template"},
        {"Malformed", R"({"name": )", "templates/Malformed.json: not valid JSON"},
        {"UnknownType", R"({"children": [{"components": [{"type": "Jetpack"}]}]})",
         "templates/UnknownType.json: children[0].components[0].type: unknown component type "
         "\"Jetpack\""},
        {"WrongType", R"({"components": [{"type": "Everything", "speed": "fast"}]})",
         "templates/WrongType.json: components[0].speed: expected a number, got \"fast\""},
        {"Nowhere", R"({"components": [{"type": "Everything", "hand": "Body/Foot"}]})",
         "templates/Nowhere.json: components[0].hand: no object at \"Body/Foot\""},
        {"NoSuchComponent", R"({"components": [{"type": "Everything", "sensor": "."}]})",
         "templates/NoSuchComponent.json: components[0].sensor: \".\" has no component of the "
         "needed type"},
        {"BadEnum", R"({"components": [{"type": "Everything", "side": "Left"}]})",
         "templates/BadEnum.json: components[0].side: unknown name \"Left\" (one of: Home, Away)"},
        {"UnknownField", R"({"components": [{"type": "Everything", "sped": 1}]})",
         "templates/UnknownField.json: components[0].sped: unknown field"},
        {"BadListItem", R"({"components": [{"type": "Everything", "weights": [1, true]}]})",
         "templates/BadListItem.json: components[0].weights[1]: expected a number, got true"},
        {"BadAsset", R"({"components": [{"type": "Everything", "curve": "Fall"}]})",
         "templates/BadAsset.json: components[0].curve: cannot load \"Fall\""},
        {"BadNested", R"({"children": [{"template": "Nope"}]})",
         "templates/BadNested.json: children[0].template: cannot load template \"Nope\""},
        {"BadLayer", R"({"layer": 40})",
         "templates/BadLayer.json: layer: a layer goes from 0 to 31"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) Write(std::string("templates/") + c.name + ".json", c.text);
        try {
            Resources::Load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // Searching backwards from position 0 can match only at the very start, so the message
            // has to begin with the temporary folder's path.
            EXPECT_EQ(what.rfind(dir.Path().string(), 0), 0u) << what;  // the full file path
        }
    }
    // Data assets too.
    Write("data/tuning/Bad.json", R"({"type": "Tuning", "steps": [1, 2.5]})");
    Write("data/tuning/Other.json", R"({"type": "Speed"})");
    try {
        // steps is a list of int, so 2.5 is refused instead of being cut to 2, and the path points
        // at index 1.
        DataAssets::Get<Tuning>("tuning/Bad");
        ADD_FAILURE();
    } catch (const AssetError& e) {
        EXPECT_NE(
            std::string(e.what()).find("Bad.json: steps[1]: expected a whole number, got 2.5"),
            std::string::npos)
            << e.what();
    }
    EXPECT_THROW(DataAssets::Get<Tuning>("tuning/Other"), AssetError);
    // A failed load leaves nothing behind in the scene.
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u);
}

TEST_F(AssetsTest, HeldSceneLoadWaitsAtNinetyPercentAndKeepsPersistentObjects) {
    WriteGood();
    // References in a scene can cross from one root object to another: Court finds its partner in
    // Player, whose Everything comes only from the template Thing. Paths start with a root
    // object's name, as in Court/Rim.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Court", "components": [{"type": "Everything", "hand": "Court/Rim", "partner": "Player"}],
         "children": [{"name": "Rim"}]},
        {"name": "Player", "template": "Thing"}]})");
    Scene& s = engine.GetScene();
    auto& keep = s.CreateObject("Keep");
    s.MarkPersistent(keep);
    s.CreateObject("Old");

    auto load = Scenes::LoadAsync(engine, "Level");
    // Set before the first Tick, so the load cannot activate during the loop below.
    load->allowSceneActivation = false;
    // After the release a single tick finishes the load, so standing at 0.9 after ten shows a halt
    // and not a stage on the way.
    for (int i = 0; i < 10; ++i) engine.Tick(1.f / 60.f);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(s.FindObject("Old"), nullptr);

    load->allowSceneActivation = true;
    engine.Tick(1.f / 60.f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.f);
    EXPECT_EQ(s.Name(), "Level");
    EXPECT_EQ(s.FindObject("Old"), nullptr);
    EXPECT_NE(s.FindObject("Keep"), nullptr);
    SceneObject* court = s.FindObject("Court");
    ASSERT_NE(court, nullptr);
    auto* e = court->Get<Everything>();
    EXPECT_EQ(e->hand, s.FindObject("Rim"));
    EXPECT_EQ(e->partner, s.FindObject("Player")->Get<Everything>());

    // A broken scene stops the load with its reason and changes nothing.
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "rotation": [0, 1]}]})");
    auto bad = Scenes::LoadAsync(engine, "Broken");
    for (int i = 0; i < 5; ++i) engine.Tick(1.f / 60.f);
    // A failed load stays not done. Code that waits on IsDone alone would keep waiting, so a
    // polling loop has to look at Error() too, as the one in the next test does.
    EXPECT_FALSE(bad->IsDone());
    EXPECT_NE(bad->Error().find("Broken.json: objects[0].rotation: expected Euler angles"),
              std::string::npos)
        << bad->Error();
    EXPECT_EQ(s.Name(), "Level");
}

TEST_F(AssetsTest, AScenesFileIsReadAgainOnceItChanges) {
    Scene& s = engine.GetScene();
    // Loads the scene Room and returns the handle once it is done, has failed or four ticks have
    // passed. A null text leaves the file as it is, to test a load without a change.
    auto load = [&](const char* text) {
        if (text) Write("scenes/Room.json", text);
        auto l = Scenes::LoadAsync(engine, "Room");
        l->allowSceneActivation = true;
        for (int i = 0; i < 4 && !l->IsDone() && l->Error().empty(); ++i) engine.Tick(1.f / 60.f);
        return l;
    };
    EXPECT_TRUE(load(R"({"objects": [{"name": "First"}]})")->IsDone());
    EXPECT_NE(s.FindObject("First"), nullptr);
    EXPECT_TRUE(load(nullptr)->IsDone());  // unchanged: built again from what was read
    EXPECT_NE(s.FindObject("First"), nullptr);
    EXPECT_TRUE(load(R"({"objects": [{"name": "Second"}, {"name": "Third"}]})")->IsDone());
    EXPECT_EQ(s.FindObject("First"), nullptr);
    EXPECT_NE(s.FindObject("Third"), nullptr);
    // Broken after a good read: refused, and the scene in play stays.
    auto bad = load(R"({"objects": [{"name": "X", "rotation": [0, 1]}]})");
    EXPECT_FALSE(bad->IsDone());
    EXPECT_NE(bad->Error().find("Room.json: objects[0].rotation"), std::string::npos)
        << bad->Error();
    EXPECT_NE(s.FindObject("Third"), nullptr);
}

TEST_F(AssetsTest, ATemplatesFileIsReadAgainOnceItChangesOrAnotherFolderIsSet) {
    Write("templates/Spot.json", R"({"name": "First"})");
    // Holding first keeps this template alive, so comparing pointers shows whether the next Load
    // returns the same object.
    auto first = Resources::Load("Spot");
    EXPECT_EQ(Resources::Load("Spot"), first);  // unchanged: not read again
    Write("templates/Spot.json", R"({"name": "SecondName"})");
    auto second = Resources::Load("Spot");
    EXPECT_EQ(second->Root().name, "SecondName");
    // Broken after a good read: refused every time, not the old copy handed out.
    Write("templates/Spot.json", R"({"name": "Bad", "rotation": [0, 1]})");
    EXPECT_THROW(Resources::Load("Spot"), AssetError);
    EXPECT_THROW(Resources::Load("Spot"), AssetError);
    // The same name in another assets folder is another file.
    test::TempDir other;
    fs::create_directories(other.Path() / "templates");
    std::ofstream(other.Path() / "templates/Spot.json") << R"({"name": "Elsewhere"})";
    // No cache is cleared between the two roots, so the loader itself has to tell the two Spot
    // files apart. The root still names this folder after the test; the next SetUp replaces it.
    Assets::SetRoot(other.Path());
    EXPECT_EQ(Resources::Load("Spot")->Root().name, "Elsewhere");
}

TEST_F(AssetsTest, UnusedTemplatesAreReleased) {
    WriteGood();
    Resources::Load("Thing");
    EXPECT_EQ(Resources::LoadedCount(), 2u);  // with the nested Marker
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::LoadedCount(), 0u);
    // The local pointer counts as a use, so Marker stays loaded, whereas the Thing loaded above
    // was dropped at once and could go.
    auto held = Resources::Load("Marker");
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::LoadedCount(), 1u);
}

TEST_F(AssetsTest, CheckListsEveryProblemOfAFolder) {
    WriteGood();
    // The good set is checked first, so the four problems found later can come only from the four
    // files added after it.
    EXPECT_TRUE(AssetCheck::Run(dir.Path()).empty());
    Write("templates/Broken.json", "[");
    Write("scenes/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    Write("data/curves/Flat.json", R"({"keys": []})");
    Write("data/tuning/Slow.json", R"({"type": "Tuning", "speed": "slow"})");
    auto problems = AssetCheck::Run(dir.Path());
    // Stops on a wrong count, as the lines below index into the list. They also fix the order of
    // the report: templates, scenes, curves, then other data.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("Broken.json: not valid JSON"), std::string::npos);
    EXPECT_NE(problems[1].find("Bad.json: objects[0].components[0].type"), std::string::npos);
    EXPECT_NE(problems[2].find("Flat.json: keys: a curve needs at least one key"),
              std::string::npos);
    EXPECT_NE(problems[3].find("Slow.json: speed: expected a number"), std::string::npos);
}

}  // namespace
}  // namespace hr::platform
