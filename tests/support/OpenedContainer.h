// A container written by ContainerBuilder into a temporary folder and opened
// for reading with MResourceFile, closed again at the end of the test.
#pragma once

#include <string>

#include "ContainerBuilder.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "TempFolder.h"

class OpenedContainer
{
public:
    OpenedContainer() = default;
    ~OpenedContainer();
    OpenedContainer(const OpenedContainer&) = delete;
    OpenedContainer& operator=(const OpenedContainer&) = delete;

    // Writes and opens the container; false when either fails.
    bool Open(const ContainerBuilder& builder, const char* name = "Sprites.orvx");
    MResourceFile* File() { return &file; }

private:
    TempFolder folder;
    MPath path;
    MResourceFile file;
};
