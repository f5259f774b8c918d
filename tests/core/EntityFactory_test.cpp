/*
 * Tests the name-keyed EntityFactory with two local Entity subclasses. Lookups need an exact
 * match, a second registration under a taken name is counted but does not replace the first, each
 * Create returns a new object for the caller to own, and a creator that makes nothing, or a null
 * one, is handled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Entity.h"
#include "core/Factory.h"
#include "core/TypeId.h"

namespace {

class Lamp : public Entity
{
public:
    TARNHAL_TYPE(Lamp)
};

class Crate : public Entity
{
public:
    TARNHAL_TYPE(Crate)
};

std::string Made(const EntityFactory& factory, const std::string& name)
{
    // Create hands over ownership: unique_ptr deletes the entity, and a null result reads as
    // "null".
    std::unique_ptr<Entity> entity(factory.Create(name));
    return entity ? entity->GetTypeName() : "null";
}

TEST(EntityFactoryTest, Lookups)
{
    EntityFactory factory;
    EXPECT_EQ("null", Made(factory, "Lamp")); // empty table

    factory.Register<Lamp>(Lamp::TypeName);
    factory.Register<Crate>(Crate::TypeName);
    // The count below is 3, so the duplicate is stored, yet "Lamp" still makes a Lamp.
    factory.Register<Crate>(Lamp::TypeName); // a duplicate name: the first entry wins
    EXPECT_EQ(3u, factory.GetCount());

    struct Case
    {
        const char* name;
        const char* made;
    };
    const Case cases[] = {
        {"Lamp", "Lamp"},  {"Crate", "Crate"}, {"lamp", "null"}, {"LAMP", "null"},
        {"Lamp ", "null"}, {"", "null"},       {"Door", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.made, Made(factory, c.name)) << c.name;
}

TEST(EntityFactoryTest, CreatedEntitiesAreFreshAndUnlinked)
{
    EntityFactory factory;
    factory.Register<Lamp>(Lamp::TypeName);
    std::unique_ptr<Entity> first(factory.Create("Lamp"));
    std::unique_ptr<Entity> second(factory.Create("Lamp"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(0.0f, first->GetZIndex());
    EXPECT_EQ(nullptr, first->GetParent());
}

TEST(EntityFactoryTest, BaseCreatorMakesNothing)
{
    CreatorBase<Entity> base;
    EXPECT_EQ(nullptr, base.Create());
    Factory<Entity> factory;
    factory.Add("Nothing", new CreatorBase<Entity>());
    // The null creator is not added, so the count stays at one.
    factory.Add("Ignored", nullptr);
    EXPECT_EQ(1u, factory.GetCount());
    EXPECT_EQ(nullptr, factory.Create("Nothing"));
}

} // namespace
