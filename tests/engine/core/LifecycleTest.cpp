/*
 * Checks when the engine calls a component's lifecycle methods, and how handles, tree lookups,
 * copies and scene teardown behave. Recorder components write each call with its frame number into
 * one shared journal; a test acts on objects or steps the scene, then compares what Take returns
 * with the exact list expected. Objects are created without naming a scene and land in the current
 * one, which is the fixture's unless a test opens another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// One list for all recorders. It is not part of the fixture, so recorders can still write to it
// while their scene is being destroyed.
std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes every lifecycle call into the journal, tagged with its own label and the frame.
class Recorder : public Component {
public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus1" : "Focus0"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause1" : "Pause0"); }

private:
  // An entry reads label:call@frame, such as "r:Update@2". The count is 0 before the first Step
  // and has already gone up when that step's callbacks run.
  void Note(const char* what) { Journal().push_back(label_ + ":" + what + "@" + std::to_string(Time::frameCount())); }
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
protected:
  // The previous test's scene is destroyed after its body ends, and its recorders write OnDisable
  // and OnDestroy then; without this they would head the next test's journal.
  void SetUp() override {
    Journal().clear();
  }
  // Empties the journal as it reads, so each expectation covers only the calls since the last
  // Take.
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  Scene scene;
};
}  // namespace

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
  Object* obj = Object::Create("thing");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first Step.
  obj->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake@0", "r:OnEnable@0"}));

  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Start@1", "r:Update@1", "r:LateUpdate@1"}));
  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Update@2", "r:LateUpdate@2"}));

  scene.BroadcastFocus(false);
  scene.BroadcastPause(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Focus0@2", "r:Pause1@2"}));

  // OnDisable and OnEnable come at once, between frames, hence @2 and @3. Frame 3 passes without
  // an Update, and frame 4 has no second Start.
  obj->SetActive(false);
  scene.Step(kFrame);
  obj->SetActive(true);
  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable@2", "r:OnEnable@3", "r:Update@4", "r:LateUpdate@4"}));

  Object::Destroy(obj);
  EXPECT_EQ(Take(), std::vector<std::string>{});  // deferred to the frame end
  // The doomed object gets no Update in frame 5, only its two closing calls.
  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnDisable@5", "r:OnDestroy@5"}));
}

TEST_F(LifecycleTest, StartRunsOnceAndWaitsForTheFirstEnable) {
  Object* obj = Object::Create("inactive");
  obj->SetActive(false);
  auto* r = obj->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());  // no Awake until the object is active

  // Awake depends on the object being active, OnEnable on the component being enabled as well, so
  // activating the object now yields Awake alone.
  r->SetEnabled(false);
  obj->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake@0"}));
  scene.Step(kFrame);
  EXPECT_TRUE(Take().empty());  // disabled: neither Start nor Update

  r->SetEnabled(true);
  scene.Step(kFrame);
  // Switching off and on between frames gives both calls at frame 2 but no new Start: frame 3 goes
  // straight to Update.
  r->SetEnabled(false);
  r->SetEnabled(true);
  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnEnable@1", "r:Start@2", "r:Update@2", "r:LateUpdate@2",
                                              "r:OnDisable@2", "r:OnEnable@2", "r:Update@3", "r:LateUpdate@3"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartInTheNextOne) {
  class Spawner : public Component {
  public:
    void Update() override {
      // The new recorder wakes inside this call, at frame 1, but even LateUpdate of that frame
      // passes it by; its Start comes in frame 2.
      if (!done_) GetObject()->AddComponent<Recorder>("late");
      done_ = true;
    }
    bool done_ = false;
  };
  Object::Create("spawner")->AddComponent<Spawner>();
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late:Awake@1", "late:OnEnable@1", "late:Start@2", "late:Update@2",
                                              "late:LateUpdate@2"}));
}

TEST_F(LifecycleTest, HandlesOfDestroyedObjectsReadAsEmpty) {
  Object* parent = Object::Create("parent");
  Object* child = Object::Create("child", parent);
  auto* rec = child->AddComponent<Recorder>();
  Handle<Object> hp(parent), hc(child);
  Handle<Recorder> hr(rec);

  // Destroying the parent marks the child too, yet handles to both, and to the child's component,
  // resolve until the step ends.
  Object::Destroy(parent);
  EXPECT_TRUE(hp && hc && hr);  // still there until the frame ends
  EXPECT_TRUE(child->IsDestroying());
  scene.Step(kFrame);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hc.Get(), nullptr);

  // A new object may reuse the slot; the old handle still reads as empty.
  Object* again = Object::Create("again");
  EXPECT_FALSE(hp);
  EXPECT_EQ(Handle<Object>(again).Get(), again);

  // Takes effect without a Step, so the lookup by name fails straight away.
  Object::DestroyImmediate(again);
  EXPECT_EQ(scene.FindRoot("again"), nullptr);
}

TEST_F(LifecycleTest, TreeLookupSiblingsAndActivity) {
  Object* root = Object::Create("GamePlay");
  Object* content = Object::Create("GamePlay-Content", root);
  Object* bomb = Object::Create("txt-Bomb", content);
  Object* other = Object::Create("Other", root);
  // A path given to an object starts below it, while a path given to the scene includes the root's
  // name. FindDeep takes a bare name at any depth.
  EXPECT_EQ(root->Find("GamePlay-Content/txt-Bomb"), bomb);
  EXPECT_EQ(root->Find("GamePlay-Content/missing"), nullptr);
  EXPECT_EQ(scene.Find("GamePlay/GamePlay-Content/txt-Bomb"), bomb);
  EXPECT_EQ(root->FindDeep("txt-Bomb"), bomb);

  EXPECT_EQ(content->SiblingIndex(), 0u);
  // The children go from content, Other to Other, content, and back again with SetAsFirstSibling.
  content->SetAsLastSibling();
  EXPECT_EQ(root->Child(0), other);
  EXPECT_EQ(content->SiblingIndex(), 1u);
  content->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), content);

  // ActiveSelf is the object's own switch; ActiveInHierarchy also needs every ancestor to be on.
  content->SetActive(false);
  EXPECT_TRUE(bomb->ActiveSelf());
  EXPECT_FALSE(bomb->ActiveInHierarchy());
  content->SetActive(true);
  EXPECT_TRUE(bomb->ActiveInHierarchy());

  bomb->SetParent(other);
  EXPECT_EQ(bomb->Path(), "GamePlay/Other/txt-Bomb");
  // txt-Bomb now sits under GamePlay/Other, so this would make root its own descendant. Its parent
  // stays null and an error is logged.
  root->SetParent(bomb);  // a cycle is refused
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_TRUE(Log::Contains("cannot become a child", LogLevel::Error));
}

TEST_F(LifecycleTest, CopiesAreNamedAsCloneAndPointAtTheirOwnParts) {
  class Linked : public Component {
  public:
    Handle<Object> part;
    Handle<Object> outside;
    // Called for the copy: a handle to something inside the copied tree is turned to its
    // counterpart, and one to anything else stays.
    void RemapReferences(const CloneMap& map) override {
      map.Remap(part);
      map.Remap(outside);
    }
  };
  Object* elsewhere = Object::Create("elsewhere");
  Object* tmpl = Object::Create("Piece");
  Object* part = Object::Create("blocksContainer", tmpl);
  auto* link = tmpl->AddComponent<Linked>();
  link->part = part;
  link->outside = elsewhere;
  tmpl->AddComponent<Recorder>("tmpl");
  // Drops the template's own Awake and OnEnable. The copy keeps the label "tmpl", so its calls
  // could not be told apart from them.
  Take();

  Object* copy = Object::Instantiate(tmpl);
  EXPECT_EQ(copy->Name(), "Piece(Clone)");
  ASSERT_NE(copy->FindChild("blocksContainer"), nullptr);
  auto* copied = copy->GetComponent<Linked>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->part.Get(), copy->FindChild("blocksContainer"));
  EXPECT_EQ(copied->outside.Get(), elsewhere);  // outside the copied tree: kept as it was
  EXPECT_EQ(Take(), (std::vector<std::string>{"tmpl:Awake@0", "tmpl:OnEnable@0"}));

  tmpl->SetActive(false);
  Take();
  // The copy inherits the inactive state, so it stays asleep even under an active parent.
  Object* inactiveCopy = Object::Instantiate(tmpl, elsewhere);
  EXPECT_EQ(inactiveCopy->Parent(), elsewhere);
  EXPECT_TRUE(Take().empty());  // copies of an inactive object wake when activated
  inactiveCopy->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"tmpl:Awake@0", "tmpl:OnEnable@0"}));
}

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedNotThrown) {
  class Thrower : public Component {
  public:
    void Update() override { throw std::runtime_error("bad frame"); }
  };
  Object::Create("t")->AddComponent<Thrower>();
  // Step catches what Update throws and logs its text, so the frame loop goes on.
  EXPECT_NO_THROW(scene.Step(kFrame));
  EXPECT_TRUE(Log::Contains("bad frame", LogLevel::Error));
}

TEST_F(LifecycleTest, DestroyingTheSceneNotifiesEverything) {
  {
    // Becomes the current scene while it lives, so the object below belongs to it. Its end closes
    // the recorder at frame 1 and makes the fixture's scene current again.
    Scene inner;
    Object::Create("x")->AddComponent<Recorder>("inner");
    inner.Step(kFrame);
    Take();
  }
  EXPECT_EQ(Take(), (std::vector<std::string>{"inner:OnDisable@1", "inner:OnDestroy@1"}));
  EXPECT_EQ(Scene::Current(), &scene);
}
