/*
 * Swaps the dialog code's global state for a known setup before a test and puts the old values
 * back after it, so tests can run in one process. A test first calls AddDialogs, which builds a
 * container in memory, opens it and registers its dialogs with the dialog list. The mouse and key
 * helpers then append to the global event queue, and Frame runs one dialog update over it. Sounds
 * requested meanwhile end up in a static vector, because the sound hook is a plain function
 * pointer without an object.
 */
#include "DialogTestFixture.h"
#include "SharedWorld.h"

#include "ContainerBuilder.h"
#include "DialogControls.h"
#include "DialogList.h"
#include "DisplayControl.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GameGlobals.h"
#include "MFile.h"
#include "ParticleList.h"
#include "World.h"

std::vector<uint32_t> DialogTestFixture::sounds;

namespace {

void RecordSound(uint32_t category)
{
    DialogTestFixture::sounds.push_back(category);
}

} // namespace

DialogControlProperties Control(int32_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                const char* text, const char* properties)
{
    return DialogResource::MakeControlProperties(kind, left, top, right, bottom, text, properties);
}

void DialogTestFixture::SetUp()
{
    // Drawing needs a context; the input and state tests run without one too.
    haveContext = GLCanvas::Begin();
    savedByteOrder = MFile::currentEndianness;
    // Sheets and records are built in the host's order, whatever container
    // an earlier test opened last.
    MFile::currentEndianness = MFile::hostEndianness;
    // Read before the fixture's own manager exists, so that TearDown can put back the pointer that
    // was there earlier.
    savedManager = SpriteManager::spriteManager;
    manager = std::make_unique<SpriteManager>();
    ASSERT_TRUE(manager->Initialize());
    savedWidth = displayControl.chosenGameWidth;
    savedHeight = displayControl.chosenGameHeight;
    displayControl.chosenGameWidth = kWidth;
    displayControl.chosenGameHeight = kHeight;
    savedXOffset = dialogXOffset;
    savedYOffset = dialogYOffset;
    // Centres an 800 x 600 dialog area in the game area: (1024 - 800) / 2 = 112 across and (768 -
    // 600) / 2 = 84 down.
    dialogXOffset = (kWidth - 800.0) / 2.0;
    dialogYOffset = (kHeight - 600.0) / 2.0;
    savedArea[0] = glBuffer.gameAreaLeft;
    savedArea[1] = glBuffer.gameAreaTop;
    savedArea[2] = glBuffer.gameAreaRight;
    savedArea[3] = glBuffer.gameAreaBottom;
    savedAreaWidth = glBuffer.gameAreaWidth;
    savedAreaHeight = glBuffer.gameAreaHeight;
    glBuffer.gameAreaLeft = 0;
    glBuffer.gameAreaTop = 0;
    glBuffer.gameAreaRight = static_cast<int16_t>(kWidth);
    glBuffer.gameAreaBottom = static_cast<int16_t>(kHeight);
    glBuffer.gameAreaWidth = kWidth;
    glBuffer.gameAreaHeight = kHeight;
    dialogList.Initialize();
    // The list holds offsets of its own beside the two globals, so both are set to the same
    // values.
    dialogList.xOffset = dialogXOffset;
    dialogList.yOffset = dialogYOffset;
    numberControls = 0;
    numberOverlayControls = 0;
    dialogButtonClicked = false;
    // Control indices start at 0, so -1 stands for no control here and in lastItemOver.
    dialogItemClicked = -1;
    mouseButtonDown = false;
    lastItemOver = -1;
    eventQueue.numberEvents = 0;
    sounds.clear();
    savedSoundPlayer = dialogSoundPlayer;
    dialogSoundPlayer = &RecordSound;
}

void DialogTestFixture::TearDown()
{
    dialogSoundPlayer = savedSoundPlayer;
    numberControls = 0;
    numberOverlayControls = 0;
    dialogList.Initialize();
    eventQueue.numberEvents = 0;
    displayControl.chosenGameWidth = savedWidth;
    displayControl.chosenGameHeight = savedHeight;
    dialogXOffset = savedXOffset;
    dialogYOffset = savedYOffset;
    glBuffer.gameAreaLeft = savedArea[0];
    glBuffer.gameAreaTop = savedArea[1];
    glBuffer.gameAreaRight = savedArea[2];
    glBuffer.gameAreaBottom = savedArea[3];
    glBuffer.gameAreaWidth = savedAreaWidth;
    glBuffer.gameAreaHeight = savedAreaHeight;
    // Particles a control started (a click's sparks) show this manager's
    // sheets: they end with it.
    ParticleList& particles = *world.effects.particles;
    // Clearing the flag leaves the links alone while the list is being walked. Update then runs
    // while the manager still exists.
    for (Particle* particle = particles.GetFirstLinkedObject(); particle != nullptr;
         particle = particles.GetNextLinkedObject())
        particle->objectActive = false;
    particles.Update();
    manager.reset();
    // Assigned after the reset, so the old pointer stands whatever the manager's destructor does
    // to the static.
    SpriteManager::spriteManager = savedManager;
    MFile::currentEndianness = savedByteOrder;
}

// Each call appends a container that stays open until the fixture is destroyed, so dialogs from
// earlier calls keep their file. If opening fails, or one dialog is refused, the && skips the
// remaining dialogs and the result is false.
bool DialogTestFixture::AddDialogs(
    const std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>>& dialogs, int byteOrder)
{
    ContainerBuilder builder(byteOrder);
    // The records are made in the file's order; opening the container then
    // sets the process's verdict to that order, as the game's reading does.
    MFile::currentEndianness = byteOrder;
    for (const auto& [id, records] : dialogs)
        builder.Add(DialogLayout::kType, id,
                    DialogResource::MakeResourceData(records.data(), static_cast<int16_t>(records.size())));
    containers.push_back(std::make_unique<OpenedContainer>());
    bool all = containers.back()->Open(builder, "Dialogs.orvx");
    for (const auto& dialog : dialogs)
        all = all && dialogList.AddNewDialog(DialogFile(), dialog.first);
    return all;
}

// A full queue fails the test and drops the event instead of writing past the array. The assertion
// returns from this function only, so the calling test carries on.
void DialogTestFixture::Queue(MEventStructure event)
{
    ASSERT_LT(eventQueue.numberEvents, MEventQueue::kMaxEvents);
    eventQueue.events[eventQueue.numberEvents++] = event;
}

namespace {

MEventStructure MouseEvent(uint32_t type, int x, int y, uint32_t modifier)
{
    MEventStructure event{};
    event.eventType = type;
    event.mouseButton = 1;
    event.mouseX = x;
    event.mouseY = y;
    event.modifiers = modifier;
    return event;
}

} // namespace

void DialogTestFixture::MouseDown(int x, int y, uint32_t modifier)
{
    Queue(MouseEvent(eventMouseDown, x, y, modifier));
}

void DialogTestFixture::MouseUp(int x, int y)
{
    Queue(MouseEvent(eventMouseUp, x, y, 0));
}

void DialogTestFixture::MouseMove(int x, int y)
{
    Queue(MouseEvent(eventMouseMove, x, y, 0));
}

void DialogTestFixture::MouseDrag(int x, int y)
{
    Queue(MouseEvent(eventMouseDrag, x, y, 0));
}

void DialogTestFixture::Key(uint32_t key, uint32_t modifier)
{
    MEventStructure event{};
    event.eventType = eventKeyDown;
    event.keyCharacter = key;
    event.modifiers = modifier;
    Queue(event);
}

// Returns -1 when no control was activated. A caller that passes no hover pointer still gives the
// update a valid place to write.
int32_t DialogTestFixture::Frame(int16_t* hover)
{
    int16_t ignored = 0;
    return UpdateDialogControls(hover != nullptr ? hover : &ignored, nullptr);
}

// Reads the live controls array, so the dialog must be initialized first. Halves are cut toward
// zero: edges 612 and 733 give 672.
void DialogTestFixture::Centre(int16_t index, int* x, int* y)
{
    const ControlBounds& b = controls[index].bounds;
    *x = (b.left + b.right) / 2;
    *y = (b.top + b.bottom) / 2;
}
