// What the terrain layer tests share: a sprite manager of their own (the
// program's is put back afterwards), sheets added under chosen IDs, and the
// process-wide state the layers touch (byte order verdict, random generator).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "MFile.h"
#include "MResource.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "TerrainLayerBuilder.h"

constexpr int kHostOrder = ResourceLayout::HostByteOrder();
constexpr int kForeignOrder = 1 - ResourceLayout::HostByteOrder();

// A resource holding `data`, as a layer manager would hand it over.
inline std::unique_ptr<MResource> LayerResource(uint32_t type, const std::vector<uint8_t>& data, uint32_t id = 1)
{
    auto resource = std::make_unique<MResource>();
    const uint8_t none = 0;
    resource->CreateResource(type, id, "Layer", static_cast<uint32_t>(data.size()), data.empty() ? &none : data.data());
    return resource;
}

inline std::vector<uint8_t> Bytes(const MResource* resource)
{
    if (resource == nullptr)
        return {};
    const uint8_t* data = resource->GetResourceDataPointer();
    return std::vector<uint8_t>(data, data + resource->GetResourceLength());
}

class TerrainFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(SpriteManager::spriteManager, MFile::currentEndianness, MFile::hostEndianness);
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
    }
    void TearDown() override
    {
        // Stand-in texture names belong to no context.
        for (uint32_t i = 0; i < sprites->Count(); ++i)
            if (SpriteImage* image = sprites->GetSpriteImage(i); image != nullptr && fakeTextures)
                image->textureID = 0;
        sprites.reset();
        saved.Restore();
    }

    // A tiling 8 x 8 sheet under `id`; without a context its texture name is
    // `textureName` (a stand-in), with one the sheet makes its own texture.
    SpriteImage* AddSprite(uint32_t id, uint32_t textureName = 0, std::vector<uint8_t> pixel = {255, 255, 255, 255},
                           uint32_t size = 8)
    {
        const std::vector<uint8_t> record = SpriteRecordBuilder(kHostOrder)
                                                .Format(SpriteRecord::kRGBA)
                                                .Size(size, size)
                                                .Tiling(1)
                                                .Fill(std::move(pixel))
                                                .Build();
        if (!sprites->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), id))
            return nullptr;
        SpriteImage* image = sprites->GetSpriteFromResourceID(id);
        if (image != nullptr && textureName != 0)
        {
            image->textureID = textureName;
            fakeTextures = true;
        }
        return image;
    }

    SavedGlobals saved;
    std::unique_ptr<SpriteManager> sprites;
    bool fakeTextures = false;
};
