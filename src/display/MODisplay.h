// One display of the display-mode library: its modes, switching, gamma table,
// desktop and retrace procedures. Abstract; CocoaDisplay is the implementation.
//
// Objects come from the library's own allocation: `new` answers null instead of
// throwing when memory runs out, and the factories turn that into code 8.
// Constructors report failure by throwing a result code (int32_t), which the
// interface functions of Modeloom.h catch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Modeloom.h"

struct DisplayBackendMode;

class MODisplay
{
public:
    MODisplay() = default;
    MODisplay(const MODisplay&) = delete;
    MODisplay& operator=(const MODisplay&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    virtual int32_t GetCurrentDrawingInfo(MODrawInfo* info) const = 0;
    virtual int32_t GetCurrentScreenSetting(MOInfo* info) const = 0;
    virtual uint32_t GetColorDepthsAtThisResolution() const = 0;
    virtual int32_t GetGamma(MOGammaTable* table) const = 0;
    virtual MOInfo* GetResolutionList(uint32_t* count) const = 0;
    virtual void DisposeResolutionList(MOInfo* list) const = 0;
    virtual int32_t SaveIconPositions(MOHandle* positions) const = 0;
    virtual int32_t AcquireDesktop(MOWindow* blankingWindow, const MORGBColor* colour) = 0;
    virtual int32_t ReleaseDesktop() = 0;
    virtual int32_t SetColorDepth(uint32_t depth) = 0;
    virtual int32_t SetGamma(const MOGammaTable* table) = 0;
    virtual int32_t SetResolution(int32_t resolutionID) = 0;
    virtual int32_t SetResolutionAndColorDepth(int32_t resolutionID, uint32_t depth) = 0;
    virtual int32_t RestoreIconPositions(MOHandle positions) const = 0;
    virtual int32_t WaitForVerticalRetrace() = 0;
    virtual RetraceProc* InstallVerticalRetraceProcedure(MORetraceProcedure procedure, int32_t refCon) = 0;
    virtual RetraceProc* EmulateVBL(uint32_t rate, MORetraceProcedure procedure, int32_t refCon) = 0;
    virtual int32_t DisposeVerticalRetraceProcedure(RetraceProc* retraceProc) = 0;
    virtual const platform::PlatformDisplay* GetDisplay(int32_t* error) const = 0;
    virtual ~MODisplay() = default;
    virtual int32_t SwitchMode(const DisplayBackendMode& mode) = 0;
};
