#include "DialogPlans.h"

#include <string>

#include "DialogControl.h"

namespace {

// Looks, as control tag strings. Captions use the bold font, whose advances
// suit the 800-unit width; lists keep the list font their 24-unit rows are
// measured in.
constexpr const char* kButtonLook = "<tf=B><bg=03071060><bd=15408099><bw=1>";
constexpr const char* kToggleLook = "<tf=B><bg=02040870>";
// A check box shows its box left of its text: empty, or ticked while it is on
// (the pressed look, Interface.orvx 55011 and 55012).
constexpr const char* kCheckLook = "<tf=B><bg=02040870><in=55011><io=55011><ic=55012>";
constexpr const char* kEditLook = "<tf=B>";
constexpr const char* kTitleLook = "<tf=L><tj=C>";
constexpr const char* kHeadingLook = "<tf=B><tc=40994000>";
constexpr const char* kCentredHeadingLook = "<tf=B><tj=C><tc=40994000>";
constexpr const char* kTextLook = "<tf=B>";
constexpr const char* kCentredTextLook = "<tf=B><tj=C>";
constexpr const char* kNoteLook = "<tf=B><tc=99704000>";
constexpr const char* kValueLook = "<tf=B><tc=60998000>";
constexpr const char* kLabelLook = "<tf=B><tj=R><tc=60998000>";

// A dialog under construction: controls are put at their indexes, and the
// indexes nobody names are filled with empty static texts (inactive, drawing
// nothing), so that every named index holds what its screen expects.
class Sheet
{
public:
    explicit Sheet(uint32_t dialogID) : plan{dialogID, {}} {}

    Sheet& Put(int index, int32_t kind, int left, int top, int right, int bottom, const char* key,
               const char* look)
    {
        while (static_cast<int>(plan.controls.size()) <= index)
            plan.controls.push_back(DialogResource::MakeControlProperties(kDialogStaticText, 0, 0, 0, 0, "", ""));
        plan.controls[index] = DialogResource::MakeControlProperties(kind, left, top, right, bottom, key, look);
        return *this;
    }
    Sheet& Button(int i, int l, int t, int r, int b, const char* key)
    {
        return Put(i, kDialogPushButton, l, t, r, b, key, kButtonLook);
    }
    Sheet& Radio(int i, int l, int t, int r, int b, const char* key)
    {
        return Put(i, kDialogRadioButton, l, t, r, b, key, kToggleLook);
    }
    Sheet& Check(int i, int l, int t, int r, int b, const char* key)
    {
        return Put(i, kDialogCheckBox, l, t, r, b, key, kCheckLook);
    }
    Sheet& Edit(int i, int l, int t, int r, int b, const char* key = "")
    {
        return Put(i, kDialogEditText, l, t, r, b, key, kEditLook);
    }
    Sheet& Text(int i, int l, int t, int r, int b, const char* key, const char* look = kTextLook)
    {
        return Put(i, kDialogStaticText, l, t, r, b, key, look);
    }
    // A control that only gives a position or an area to its screen.
    Sheet& Area(int i, int l, int t, int r, int b) { return Put(i, kDialogStaticText, l, t, r, b, "", ""); }
    Sheet& Title(int i, const char* key) { return Text(i, 0, 12, 800, 52, key, kTitleLook); }
    // The usual OK / Cancel pair at the bottom right.
    Sheet& OkCancel(const char* okKey = "dialog.ok", const char* cancelKey = "dialog.cancel")
    {
        Button(0, 520, 548, 650, 584, okKey);
        return Button(1, 660, 548, 790, 584, cancelKey);
    }
    DialogPlan Done() { return plan; }

private:
    DialogPlan plan;
};

// Keys built from a prefix and a number ("audio.level.10"); the control
// copies the text, so the temporary lives long enough.
std::string Numbered(const char* prefix, int number)
{
    return std::string(prefix) + "." + std::to_string(number);
}

DialogPlan HelpDialog()
{
    return Sheet(8000)
        .Button(0, 340, 548, 460, 584, "dialog.back")
        .Title(1, "help.title")
        .Area(4, 60, 70, 740, 530)
        .Done();
}

// The main menu sits below the large logo (the top 128 units of the dialog
// area) and the wing nut spinning under the logo's left half; the guide's
// silhouette stands behind the right-hand panel.
DialogPlan MainDialog()
{
    Sheet s(10000);
    // The first column: always there.
    s.Button(33, 40, 220, 260, 260, "main.continue");
    s.Button(0, 40, 270, 260, 310, "main.newGame");
    s.Button(1, 40, 320, 260, 360, "main.options");
    s.Button(2, 40, 370, 260, 410, "main.highScores");
    s.Button(3, 40, 420, 260, 460, "main.quit");
    // The options panel.
    s.Text(15, 300, 180, 520, 210, "main.optionsHeading", kHeadingLook);
    s.Button(4, 300, 220, 520, 260, "main.moreOptions");
    s.Button(5, 300, 270, 520, 310, "main.pilots");
    s.Button(6, 300, 320, 520, 360, "main.loadGame");
    s.Button(8, 300, 370, 520, 410, "main.help");
    s.Button(10, 300, 420, 520, 460, "main.credits");
    s.Text(21, 40, 520, 760, 545, "main.tagline", kCentredTextLook);
    s.Area(22, 40, 550, 760, 570);
    s.Area(23, 40, 575, 760, 595);
    // The further options panel.
    s.Text(24, 560, 180, 780, 210, "main.moreHeading", kHeadingLook);
    s.Button(11, 560, 220, 780, 260, "main.preferences");
    s.Button(12, 560, 270, 780, 310, "main.audio");
    s.Button(13, 560, 320, 780, 360, "main.keyboard");
    s.Button(14, 560, 370, 780, 410, "main.devices");
    s.Area(25, 560, 420, 780, 440);
    s.Area(26, 560, 445, 780, 465);
    s.Area(27, 560, 470, 780, 490);
    // The new-game panel, in the middle column.
    s.Text(20, 300, 180, 520, 210, "main.newGameHeading", kCentredHeadingLook);
    s.Button(34, 300, 220, 520, 260, "main.quickStart");
    s.Button(28, 300, 270, 520, 310, "main.campaign");
    s.Button(29, 300, 320, 520, 360, "main.survival");
    s.Button(30, 300, 370, 520, 410, "main.timedScore");
    s.Button(31, 300, 420, 520, 460, "main.timedLevel");
    s.Button(32, 300, 470, 520, 510, "dialog.back");
    // Never shown.
    s.Button(7, 560, 470, 780, 510, "main.scenarios");
    s.Button(9, 560, 520, 780, 560, "main.highScores");
    for (int i = 16; i <= 19; ++i)
        s.Area(i, 0, 0, 0, 0);
    return s.Done();
}

DialogPlan LoadDialog()
{
    return Sheet(11000)
        .Button(0, 340, 548, 460, 584, "dialog.cancel")
        .Area(1, 0, 0, 0, 0)
        .Area(2, 0, 0, 0, 0)
        .Area(3, 0, 0, 0, 0)
        .Area(6, 200, 470, 600, 500)
        .Area(7, 150, 90, 650, 220)
        .Text(8, 100, 250, 700, 290, "", kCentredTextLook)
        .Area(9, 368, 330, 432, 394)
        .Done();
}

DialogPlan BriefingDialog()
{
    return Sheet(12000)
        .Button(0, 620, 548, 790, 584, "briefing.continue")
        .Button(1, 10, 548, 180, 584, "briefing.endGame")
        .Button(2, 190, 548, 360, 584, "briefing.saveGame")
        .Text(3, 20, 14, 780, 44, "", "<tf=L>")
        .Text(4, 20, 48, 780, 72, "", kTextLook)
        .Area(8, 20, 470, 780, 540)
        // The level's story and objective, left of the statistics.
        .Area(9, 20, 90, 370, 460)
        .Done();
}

DialogPlan GameDialog()
{
    return Sheet(13000).Button(0, 690, 8, 792, 36, "game.abandon").Done();
}

DialogPlan ShipSelectDialog()
{
    Sheet s(14000);
    s.Button(0, 620, 548, 790, 584, "ship.fly");
    s.Title(1, "ship.title");
    s.Button(2, 10, 548, 180, 584, "dialog.back");
    s.Put(3, kDialogUserItem, 0, 70, 800, 250, "", "");
    for (int i = 4; i <= 8; ++i)
        s.Area(i, 0, 0, 0, 0);
    s.Area(9, 250, 270, 550, 530);
    return s.Done();
}

// A column of the preferences and audio screens: a heading, the switch bar's
// track at the left, the buttons to its right, a title anchor under it.
struct Column
{
    int left, right;
};

DialogPlan PreferencesDialog()
{
    Sheet s(15001);
    s.OkCancel();
    s.Title(2, "prefs.title");
    const Column columns[4] = {{20, 200}, {215, 395}, {410, 590}, {605, 785}};
    const char* headings[4] = {"prefs.difficulty", "prefs.complexity", "prefs.mapDetail", "prefs.textureDetail"};
    const int headingIndex[4] = {4, 10, 16, 20};
    const int first[4] = {5, 11, 17, 21};
    const int count[4] = {5, 5, 3, 9};
    const int track[4] = {33, 39, 45, 51};
    const int titleAnchor[4] = {36, 42, 48, 54};
    // Button captions, top to bottom: difficulty runs from the hardest,
    // the others from the richest level.
    const char* captions[4] = {"prefs.difficultyLevel", "prefs.complexityLevel", "prefs.mapLevel",
                               "prefs.textureLevel"};
    constexpr int kTop = 100, kRow = 34;
    for (int c = 0; c < 4; ++c)
    {
        const Column& col = columns[c];
        s.Text(headingIndex[c], col.left, 64, col.right, 92, headings[c], kCentredHeadingLook);
        s.Area(track[c], col.left, kTop, col.left + 44, kTop + count[c] * kRow - 6);
        for (int k = 0; k < count[c]; ++k)
        {
            const int value = c == 0 ? count[c] - 1 - k : k;
            s.Radio(first[c] + k, col.left + 50, kTop + k * kRow, col.right, kTop + k * kRow + 28,
                    Numbered(captions[c], value).c_str());
        }
        s.Text(titleAnchor[c], col.left, 420, col.right, 444, "", kCentredTextLook);
    }
    s.Text(31, 20, 466, 780, 490, "", kNoteLook);
    s.Check(56, 20, 500, 400, 530, "prefs.distortionsOff");
    return s.Done();
}

DialogPlan AudioDialog()
{
    Sheet s(16001);
    s.OkCancel();
    s.Title(2, "audio.title");
    const Column columns[4] = {{30, 200}, {220, 390}, {410, 580}, {600, 770}};
    const char* headings[4] = {"audio.effects", "audio.voices", "audio.drones", "audio.music"};
    const int headingIndex[4] = {4, 16, 28, 40};
    const int first[4] = {5, 17, 29, 41};
    const int track[4] = {54, 60, 66, 72};
    const int readout[4] = {57, 63, 69, 75};
    constexpr int kTop = 112, kRow = 36;
    for (int c = 0; c < 4; ++c)
    {
        const Column& col = columns[c];
        s.Text(headingIndex[c], col.left, 60, col.right, 86, headings[c], kCentredHeadingLook);
        s.Text(readout[c], col.left, 86, col.right, 108, "", kCentredTextLook);
        s.Area(track[c], col.left, kTop, col.left + 44, kTop + 11 * kRow - 8);
        for (int k = 0; k < 11; ++k)
            s.Radio(first[c] + k, col.left + 54, kTop + k * kRow, col.right, kTop + k * kRow + 30,
                    Numbered("audio.level", 10 - k).c_str());
    }
    return s.Done();
}

DialogPlan PilotsDialog()
{
    Sheet s(17000);
    s.Button(0, 520, 548, 650, 584, "dialog.done");
    s.Button(1, 660, 548, 790, 584, "dialog.cancel");
    s.Title(2, "pilots.title");
    s.Text(3, 40, 80, 360, 108, "pilots.listHeading", kHeadingLook);
    for (int i = 0; i < 4; ++i)
        s.Radio(5 + i, 40, 120 + 48 * i, 360, 156 + 48 * i, "");
    s.Button(14, 40, 330, 220, 366, "pilots.retire");
    s.Text(9, 420, 80, 780, 108, "pilots.newHeading", kHeadingLook);
    s.Text(11, 420, 124, 560, 152, "pilots.nameLabel");
    s.Edit(12, 570, 120, 780, 156);
    s.Check(22, 420, 180, 780, 212, "pilots.online");
    s.Text(18, 420, 232, 560, 260, "pilots.emailLabel");
    s.Edit(19, 570, 228, 780, 264);
    s.Text(20, 420, 284, 560, 312, "pilots.passwordLabel");
    s.Edit(21, 570, 280, 780, 316);
    s.Button(13, 570, 340, 780, 376, "pilots.create");
    return s.Done();
}

// The keyboard and device set lists share their layout.
DialogPlan SetListDialog(uint32_t id, const char* title, const char* setsHeading)
{
    Sheet s(id);
    s.OkCancel();
    s.Title(2, title);
    s.Text(3, 30, 70, 250, 98, "sets.pilotsHeading", kHeadingLook);
    s.Text(4, 290, 70, 770, 98, setsHeading, kHeadingLook);
    for (int i = 0; i < 4; ++i)
    {
        s.Radio(5 + i, 30, 110 + 44 * i, 230, 144 + 44 * i, "");
        s.Text(13 + i, 236, 110 + 44 * i, 262, 144 + 44 * i, "sets.current", kNoteLook);
    }
    for (int i = 0; i < 8; ++i)
    {
        s.Radio(30 + i, 290, 110 + 44 * i, 640, 144 + 44 * i, "");
        s.Button(38 + i, 650, 110 + 44 * i, 770, 144 + 44 * i, "sets.edit");
    }
    s.Text(48, 30, 470, 200, 498, "sets.newName");
    s.Edit(49, 210, 466, 500, 502);
    s.Button(50, 510, 466, 640, 502, "sets.create");
    s.Button(53, 30, 548, 200, 584, "sets.delete");
    return s.Done();
}

// The keyboard and device set editors share theirs: a label per command
// (control 11 + i) beside its field (control 23 + i).
Sheet SetEditorSheet(uint32_t id, const char* title)
{
    Sheet s(id);
    s.OkCancel();
    s.Title(2, title);
    s.Text(4, 40, 70, 200, 98, "sets.pilotLabel");
    s.Text(5, 210, 70, 560, 98, "", kValueLook);
    s.Text(8, 40, 106, 200, 134, "sets.nameLabel");
    s.Edit(9, 210, 102, 560, 138);
    s.Check(36, 570, 104, 780, 136, "sets.allowRename");
    for (int i = 0; i < 12; ++i)
    {
        const int column = i / 6, row = i % 6;
        const int left = 40 + 380 * column, top = 170 + 52 * row;
        s.Text(11 + i, left, top, left + 150, top + 36, Numbered("command", i).c_str());
        // The field shows the bound key or element; a click on it waits for a new one.
        s.Put(23 + i, kDialogStaticText, left + 156, top, left + 360, top + 36, "",
              "<tf=B><tj=C><bg=02040870><bd=15408099>");
    }
    return s;
}

DialogPlan WinDialog(uint32_t id)
{
    return Sheet(id)
        .Button(0, 340, 548, 460, 584, "dialog.ok")
        .Title(2, "win.title")
        .Text(3, 100, 200, 700, 240, "win.message", kCentredTextLook)
        .Area(4, 100, 300, 700, 330)
        .Done();
}

DialogPlan PausedDialog()
{
    return Sheet(23000)
        .Button(0, 620, 548, 790, 584, "paused.resume")
        .Button(1, 10, 548, 180, 584, "paused.endGame")
        .Title(2, "paused.title")
        .Button(5, 315, 548, 485, 584, "paused.restart")
        .Area(6, 60, 80, 740, 520)
        .Done();
}

DialogPlan ScoresDialog()
{
    Sheet s(24000);
    s.Button(0, 660, 548, 790, 584, "dialog.done");
    s.Button(4, 520, 548, 650, 584, "scores.submit");
    s.Button(5, 40, 64, 80, 94, "scores.previous");
    s.Text(6, 86, 64, 330, 94, "scores.gameType", kCentredTextLook);
    s.Button(7, 336, 64, 376, 94, "scores.next");
    s.Button(8, 424, 64, 464, 94, "scores.previous");
    s.Text(9, 470, 64, 714, 94, "scores.difficulty", kCentredTextLook);
    s.Button(10, 720, 64, 760, 94, "scores.next");
    s.Text(14, 0, 14, 800, 52, "scores.title", kTitleLook);
    s.Area(15, 20, 104, 780, 534);
    s.Button(16, 10, 548, 130, 584, "scores.previousPage");
    s.Button(17, 140, 548, 260, 584, "scores.nextPage");
    return s.Done();
}

DialogPlan NameEntryDialog(uint32_t id)
{
    Sheet s(id);
    s.Button(0, 520, 548, 650, 584, "nameEntry.accept");
    s.Button(1, 660, 548, 790, 584, "dialog.cancel");
    s.Title(2, "nameEntry.title");
    s.Text(5, 120, 100, 300, 130, "nameEntry.nameLabel");
    s.Edit(6, 310, 96, 680, 134);
    s.Text(7, 120, 160, 300, 188, "nameEntry.scoreLabel");
    s.Text(8, 310, 160, 680, 188, "", kValueLook);
    s.Text(9, 120, 196, 300, 224, "nameEntry.levelLabel");
    s.Text(10, 310, 196, 680, 224, "", kValueLook);
    s.Text(11, 120, 232, 300, 260, "nameEntry.timeLabel");
    s.Text(12, 310, 232, 680, 260, "", kValueLook);
    s.Text(13, 120, 300, 680, 328, "nameEntry.filterHeading", kHeadingLook);
    s.Button(14, 120, 440, 330, 476, "nameEntry.takePicture");
    s.Button(15, 420, 340, 540, 376, "nameEntry.nextFilter");
    s.Button(16, 120, 340, 240, 376, "nameEntry.previousFilter");
    for (int i = 0; i < 4; ++i)
        s.Radio(17 + i, 120 + 142 * i, 390, 250 + 142 * i, 422, Numbered("nameEntry.intensity", i).c_str());
    return s.Done();
}

DialogPlan CheatDialog()
{
    Sheet s(32000);
    s.Button(0, 660, 548, 790, 584, "dialog.ok");
    s.Button(1, 520, 548, 650, 584, "cheat.reset");
    s.Title(2, "cheat.title");
    auto group = [&s](int heading, const char* headingKey, int first, int count, const char* captionKey, int left,
                      int top) {
        s.Text(heading, left, top, left + 240, top + 26, headingKey, kHeadingLook);
        for (int k = 0; k < count; ++k)
            s.Radio(first + k, left, top + 30 + 30 * k, left + 240, top + 56 + 30 * k, Numbered(captionKey, k).c_str());
    };
    group(5, "cheat.shields", 6, 3, "cheat.amount", 20, 60);
    s.Check(9, 20, 180, 260, 206, "cheat.shieldRegeneration");
    group(10, "cheat.fuel", 11, 3, "cheat.amount", 20, 226);
    s.Check(14, 20, 346, 260, 372, "cheat.fuelRegeneration");
    group(15, "cheat.damage", 16, 3, "cheat.amount", 280, 60);
    group(19, "cheat.levelTime", 20, 3, "cheat.time", 280, 180);
    group(32, "cheat.trigger", 33, 3, "cheat.triggerMode", 280, 300);
    group(23, "cheat.weaponLevel", 24, 8, "cheat.weaponStep", 540, 60);
    const char* checks[5] = {"cheat.fireRate", "cheat.allAircraft", "cheat.specialMoves", "cheat.goodiesShielded",
                             "cheat.goodiesDouble"};
    for (int i = 0; i < 5; ++i)
        s.Check(36 + i, i < 2 ? 20 : 540, i < 2 ? 400 + 30 * i : 340 + 30 * (i - 2), i < 2 ? 260 : 780,
                i < 2 ? 426 + 30 * i : 366 + 30 * (i - 2), checks[i]);
    s.Text(41, 20, 500, 780, 528, "", kNoteLook);
    return s.Done();
}

DialogPlan LevelSelectDialog()
{
    Sheet s(28000);
    s.Title(0, "levels.title");
    s.Area(1, 0, 0, 0, 0);
    s.Area(2, 0, 0, 0, 0);
    for (int i = 0; i < 50; ++i)
    {
        const int column = i % 5, row = i / 5;
        // Each row leaves room for the level's name under its button.
        s.Button(3 + i, 25 + 152 * column, 70 + 50 * row, 165 + 152 * column, 100 + 50 * row,
                 Numbered("levels.level", i + 1).c_str());
    }
    return s.Done();
}

DialogPlan ScenarioSelectDialog()
{
    Sheet s(29000);
    s.Button(0, 340, 548, 460, 584, "dialog.back");
    s.Title(1, "scenarios.title");
    for (int k = 0; k < 15; ++k)
    {
        const int column = k / 8, row = k % 8;
        s.Button(4 + k, 40 + 370 * column, 70 + 56 * row, 390 + 370 * column, 112 + 56 * row, "");
    }
    return s.Done();
}

DialogPlan LoadGameDialog()
{
    Sheet s(30000);
    s.Button(0, 520, 548, 650, 584, "loadGame.load");
    s.Button(1, 660, 548, 790, 584, "dialog.cancel");
    s.Button(2, 10, 548, 170, 584, "loadGame.delete");
    s.Title(3, "loadGame.title");
    // The saved games' list in the mini font, as the selected game's lines:
    // its rows (a line of 12 each) keep their letters inside their
    // highlight, which reaches from the font's ascent above a row's line.
    s.Put(6, kDialogUserItem, 20, 70, 380, 502, "", "<tf=M>");
    s.Text(11, 400, 440, 780, 466, "loadGame.warning", kNoteLook);
    // The game's figures stand right of their labels (controls 17 to 21).
    static const char* const kFigureLabels[5] = {"loadGame.scoreLabel", "loadGame.levelLabel",
                                                 "loadGame.pilotLabel", "loadGame.shipsLabel",
                                                 "loadGame.timeLabel"};
    for (int k = 0; k < 5; ++k)
    {
        s.Area(12 + k, 400, 76 + 30 * k, 780, 100 + 30 * k);
        s.Text(17 + k, 400, 256 + 30 * k, 540, 280 + 30 * k, kFigureLabels[k], kLabelLook);
        s.Area(22 + k, 550, 256 + 30 * k, 780, 280 + 30 * k);
    }
    s.Text(27, 20, 512, 500, 540, "loadGame.deleteNote", kNoteLook);
    s.Button(28, 380, 548, 510, 584, "loadGame.loadAnyway");
    return s.Done();
}

DialogPlan SaveGameDialog()
{
    return Sheet(31000)
        .OkCancel("saveGame.save")
        .Title(2, "saveGame.title")
        .Text(3, 160, 254, 300, 282, "saveGame.nameLabel")
        .Edit(4, 310, 250, 640, 286)
        .Done();
}

DialogPlan MovieDialog()
{
    return Sheet(26000).Button(0, 690, 560, 792, 592, "movie.skip").Done();
}

DialogPlan CreditsDialog()
{
    // Control 3 places the credits table and the cursor that walks it.
    return Sheet(27000)
        .Button(0, 340, 548, 460, 584, "dialog.ok")
        .Title(1, "credits.title")
        // As wide as the dialog: the heading column is (width - 120) / 5 + 84
        // wide, so "Executive Producers" at two thirds of the orvx advances
        // (215 units) ends 4 units short of the first name column.
        .Area(3, 2, 64, 798, 540)
        .Done();
}

// The overlays sit on their backdrop (512 x 256, centred 170 units above the
// middle of the game area): in the dialog area from (144, 2) to (656, 258).
DialogPlan AlertDialog()
{
    return Sheet(32001)
        .Button(0, 340, 180, 460, 214, "dialog.ok")
        .Text(1, 170, 30, 630, 172, "", kCentredTextLook)
        .Done();
}

DialogPlan ProgressDialog()
{
    // The message alone: the overlay has no button.
    return Sheet(32002).Text(0, 170, 80, 630, 170, "", kCentredTextLook).Done();
}

std::vector<DialogPlan> MakePlans()
{
    std::vector<DialogPlan> plans;
    plans.push_back(HelpDialog());
    plans.push_back(MainDialog());
    plans.push_back(LoadDialog());
    plans.push_back(BriefingDialog());
    plans.push_back(GameDialog());
    plans.push_back(ShipSelectDialog());
    plans.push_back(PreferencesDialog());
    plans.push_back(AudioDialog());
    plans.push_back(PilotsDialog());
    plans.push_back(SetListDialog(18000, "keyboardSets.title", "keyboardSets.heading"));
    plans.push_back(SetEditorSheet(19000, "keyboardEditor.title").Done());
    plans.push_back(SetListDialog(20000, "deviceSets.title", "deviceSets.heading"));
    plans.push_back(SetEditorSheet(21000, "deviceEditor.title")
                        .Button(38, 40, 500, 240, 536, "deviceEditor.rescan")
                        .Text(39, 260, 504, 780, 532, "deviceEditor.found")
                        .Done());
    plans.push_back(WinDialog(22000));
    plans.push_back(WinDialog(22001));
    plans.push_back(PausedDialog());
    plans.push_back(ScoresDialog());
    plans.push_back(NameEntryDialog(25000));
    plans.push_back(NameEntryDialog(25001));
    plans.push_back(MovieDialog());
    plans.push_back(CreditsDialog());
    plans.push_back(LevelSelectDialog());
    plans.push_back(ScenarioSelectDialog());
    plans.push_back(LoadGameDialog());
    plans.push_back(SaveGameDialog());
    plans.push_back(CheatDialog());
    plans.push_back(AlertDialog());
    plans.push_back(ProgressDialog());
    return plans;
}

} // namespace

const std::vector<DialogPlan>& DialogPlans()
{
    static const std::vector<DialogPlan> plans = MakePlans();
    return plans;
}
