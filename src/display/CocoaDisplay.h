// The display-mode library's display, working through the platform's direct
// display functions (the DisplayBackend). The name is the library's own: it is
// the one implementation of MODisplay whatever the platform.
#pragma once

#include "MODisplay.h"

#include "DisplayBackend.h"

class CocoaDisplay : public MODisplay
{
public:
    // Opens the display under `rect` (null: the one at the origin). `backend` is
    // null when the platform functions could not be loaded. Throws 2, 4 or 5.
    CocoaDisplay(DisplayBackend* backend, const MORect* rect);
    ~CocoaDisplay() override;

    int32_t GetCurrentDrawingInfo(MODrawInfo* info) const override;
    int32_t GetCurrentScreenSetting(MOInfo* info) const override;
    uint32_t GetColorDepthsAtThisResolution() const override;
    int32_t GetGamma(MOGammaTable* table) const override;
    MOInfo* GetResolutionList(uint32_t* count) const override;
    void DisposeResolutionList(MOInfo* list) const override;
    int32_t SaveIconPositions(MOHandle* positions) const override;
    int32_t AcquireDesktop(MOWindow* blankingWindow, const MORGBColor* colour) override;
    int32_t ReleaseDesktop() override;
    int32_t SetColorDepth(uint32_t depth) override;
    int32_t SetGamma(const MOGammaTable* table) override;
    int32_t SetResolution(int32_t resolutionID) override;
    int32_t SetResolutionAndColorDepth(int32_t resolutionID, uint32_t depth) override;
    int32_t RestoreIconPositions(MOHandle positions) const override;
    int32_t WaitForVerticalRetrace() override;
    RetraceProc* InstallVerticalRetraceProcedure(MORetraceProcedure procedure, int32_t refCon) override;
    RetraceProc* EmulateVBL(uint32_t rate, MORetraceProcedure procedure, int32_t refCon) override;
    int32_t DisposeVerticalRetraceProcedure(RetraceProc* retraceProc) override;
    const platform::PlatformDisplay* GetDisplay(int32_t* error) const override;
    int32_t SwitchMode(const DisplayBackendMode& mode) override;

    // A platform mode as an MOInfo record; always 0.
    static int32_t ExtractModeDictionaryInfo(const DisplayBackendMode& mode, MOInfo* info);
    // Same size, refresh and flag bits 0 to 2.
    static bool ModesAlike(const MOInfo& a, const MOInfo& b);

    DisplayBackend::DisplayID displayID = 0;
    MOWindow blankingWindow = nullptr;
    void* fullScreenContext = nullptr;

private:
    DisplayBackend* backend = nullptr;
};
