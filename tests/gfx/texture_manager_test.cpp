/*
 * Checks the manager's name-keyed stores without touching GL. Images are looked up by exact name,
 * and replacing one reuses its slot, so earlier pointers stay valid. Options have fixed defaults,
 * are replaced whole, and iterate in name order. The fixture resets the singleton before and after
 * each test so that no entries carry over.
 */
#include "gfx/texture_manager.h"

#include <gtest/gtest.h>

using namespace democore;

namespace {
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TextureManager::instance().reset(); }
    void TearDown() override { TextureManager::instance().reset(); }
    // A reference to the singleton, taken when the fixture is built.
    TextureManager& textures = TextureManager::instance();
};
}  // namespace

TEST_F(TextureManagerTest, ImagesAreFoundByNameAndReplacingKeepsPointersValid) {
    EXPECT_EQ(textures.getImage("noise1.png"), nullptr);
    textures.setImage("noise1.png", Image(2, 3));
    Image* image = textures.getImage("noise1.png");
    ASSERT_NE(image, nullptr);
    // A new image is zero-filled at four bytes per pixel, so 2×3 gives 24 bytes.
    EXPECT_EQ(image->pixels.size(), 2u * 3u * 4u);
    for (auto byte : image->pixels) EXPECT_EQ(byte, 0);

    textures.setImage("noise1.png", Image(8, 8));
    EXPECT_EQ(textures.getImage("noise1.png"), image);  // same slot, new contents
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(textures.getImage("NOISE1.PNG"), nullptr);  // names are exact; the script lower-cases
}

TEST_F(TextureManagerTest, OptionsDefaultReplaceAndIterateInNameOrder) {
    const TextureOptions defaults;
    EXPECT_TRUE(defaults.upload);
    EXPECT_FALSE(defaults.retain);
    EXPECT_TRUE(defaults.filter);
    EXPECT_TRUE(defaults.wrap);
    EXPECT_FALSE(defaults.mipmap);

    EXPECT_EQ(textures.getOptions("b.png"), nullptr);
    TextureOptions nearest;
    nearest.filter = false;
    textures.setOptions("b.png", nearest);
    textures.setOptions("a.png", TextureOptions());
    TextureOptions mipmapped;
    mipmapped.mipmap = true;
    textures.setOptions("b.png", mipmapped);
    ASSERT_NE(textures.getOptions("b.png"), nullptr);
    EXPECT_EQ(*textures.getOptions("b.png"), mipmapped);  // replaced whole, not merged
    std::vector<std::string> names;
    for (const auto& entry : textures.allOptions()) names.push_back(entry.first);
    // Iteration is sorted by name, not by insertion: a.png was added after b.png.
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));
}
