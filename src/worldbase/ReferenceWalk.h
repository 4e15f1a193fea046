// How a family's record manager goes through the references its records
// hold. The family names them once, in its `References` step, and the manager
// template walks that one description three ways: resolving them when the
// scenario is read (its own sprites loaded beside the record, every other
// reference looked up in its manager's table), renumbering them when a record
// is merged into another file, and listing what a level uses in the level's
// resource list.
//
// The description follows the order the references resolve in, which is the
// order a missing one is logged in. A level's list mostly follows the same
// order; where it takes a reference at another place, the entry that resolves
// it says it is not listed there and a `List...` entry stands where the list
// takes it (it neither resolves nor renumbers anything).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "MResourceIDTranslator.h"
#include "PlatformFolders.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SpriteManager.h"

// What a family's References step is written with besides the walk: the
// lines a missing reference is logged with (one %d for its ID), for the
// kinds of record several families name, and the slots of a run a level's
// list takes.
namespace family_references {

inline constexpr char kTurret[] = "Could not get index for turret ID %d.";
inline constexpr char kTentacle[] = "Could not get index for tentacle ID %d.";
inline constexpr char kImpactExplosion[] = "Could not get index for impact explosion ID %d.";
inline constexpr char kDeathExplosion[] = "Could not get index for death explosion ID %d.";
inline constexpr char kSecondDeathExplosion[] = "Could not get index for death 2 explosion ID %d.";
inline constexpr char kPreDeathExplosion[] = "Could not get index for pre death explosion ID %d.";
inline constexpr char kParticle[] = "Could not get index for particle ID %d.";
inline constexpr char kSoundCategory[] = "Could not get index for sound category ID %d.";
inline constexpr char kEnemyAircraft[] = "Could not get index for enemy aircraft ID %d.";
inline constexpr char kGoody[] = "Could not get index for goody ID %d.";

// Which slots of a run a level's list takes: slot i when `words[i]` is
// `wanted` (or, with `unlessWanted`, is not), and only while `gate` holds.
// A run checks it has as many slots as the words.
template <size_t N>
struct Slots
{
    static constexpr size_t kSlots = N;
    const uint32_t (&words)[N];
    uint32_t wanted;
    bool unlessWanted;
    bool gate;
    bool operator()(size_t i) const { return gate && (words[i] == wanted) != unlessWanted; }
};
// Slot i when its flag is 1, while `gate` holds.
template <size_t N>
Slots<N> Flagged(const uint32_t (&flags)[N], bool gate = true)
{
    return {flags, 1, false, gate};
}
// Slot i when its word is not 0.
template <size_t N>
Slots<N> NotZero(const uint32_t (&words)[N])
{
    return {words, 0, true, true};
}
// Slot i when it resolved.
template <size_t N>
Slots<N> WhereResolved(const uint32_t (&indexes)[N])
{
    return {indexes, properties_references::kNone, true, true};
}
// Every slot while `gate` holds.
inline auto AllWhile(bool gate)
{
    return [gate](size_t) { return gate; };
}
inline constexpr auto kUnlisted = [](size_t) { return false; };

} // namespace family_references

// A manager whose table is of one four-character type, its `kType`: what a
// reference through it is renumbered as.
template <typename Manager>
concept TypedManager = requires {
    { std::remove_cv_t<Manager>::kType } -> std::convertible_to<uint32_t>;
};
template <typename Manager>
concept UntypedManager = !TypedManager<Manager>;

class ReferenceWalk
{
public:
    static ReferenceWalk Resolving(const SpriteManager* sprites)
    {
        ReferenceWalk walk(Mode::resolve);
        walk.sprites = sprites;
        return walk;
    }
    static ReferenceWalk Renumbering(const MResourceIDTranslator& translator)
    {
        ReferenceWalk walk(Mode::renumber);
        walk.translator = &translator;
        return walk;
    }
    // The family's own sprites are listed as `noun`'s, from record `resourceID`.
    static ReferenceWalk Listing(ResourceListManager& lists, uint32_t level, const char* noun, uint32_t resourceID)
    {
        ReferenceWalk walk(Mode::list);
        walk.lists = &lists;
        walk.level = level;
        walk.noun = noun;
        walk.resourceID = resourceID;
        return walk;
    }

    bool Resolves() const { return mode == Mode::resolve; }
    bool Lists() const { return mode == Mode::list; }
    uint32_t Level() const { return level; }
    // Resolving: false once a named reference or sprite was missing.
    bool Complete() const { return complete; }

    // ---- The family's own sprites.

    // An image: resolving clears its slot word and loads the sprite of `id`
    // into `loaded` (null for none; a missing sprite is logged); renumbered as
    // a sprite; listed as the family's own when `listed`. True when resolving
    // loaded it.
    bool Image(uint32_t& id, uint32_t& slot, SpriteImage*& loaded, bool listed, const char* message = kMissingSprite)
    {
        switch (mode)
        {
        case Mode::resolve:
            slot = 0;
            complete &= properties_references::LoadSprite(sprites, id, loaded, message);
            return loaded != nullptr;
        case Mode::renumber:
            Renumber(FourCharCode("SPRT"), id);
            break;
        case Mode::list:
            ListImage(id, listed);
            break;
        }
        return false;
    }

    // An image whose index word only says it did not load (none then, else as stored).
    void ImageOrNone(uint32_t& id, uint32_t& index, uint32_t& slot, SpriteImage*& loaded, bool listed,
                     const char* message = kMissingSprite)
    {
        if (!Image(id, slot, loaded, listed, message) && Resolves())
            index = properties_references::kNone;
    }

    // An image the record cannot do without: naming none is as incomplete as
    // naming a sprite that is missing (both logged), and either sets its
    // index word to none. Renumbered and listed as any other image.
    void RequiredImage(uint32_t& id, uint32_t& index, uint32_t& slot, SpriteImage*& loaded, bool listed)
    {
        if (Resolves() && id == properties_references::kNone)
        {
            slot = 0;
            loaded = nullptr;
            properties_references::LogMissing(kMissingSprite, id);
            complete = false;
            index = properties_references::kNone;
            return;
        }
        ImageOrNone(id, index, slot, loaded, listed);
    }

    // A sheet only looked for when resolving (a missing one logged with
    // `message`): what uses it looks it up itself, so nothing is kept.
    void Sheet(uint32_t& id, bool listed, const char* message = kMissingSprite)
    {
        SpriteImage* found = nullptr;
        uint32_t noSlot = 0;
        Image(id, noSlot, found, listed, message);
    }

    // A run of images counted as they load: `present` is 1 when any loaded
    // and `count` how many did. Listed by ListImages where the list takes them.
    template <size_t N>
    void CountedImages(uint32_t (&ids)[N], uint32_t (&slots)[N], SpriteImage* (&loaded)[N], uint32_t& present,
                       uint32_t& count)
    {
        if (Resolves())
            present = count = 0;
        for (size_t i = 0; i < N; i++)
            if (Image(ids[i], slots[i], loaded[i], false))
            {
                present = 1;
                count++;
            }
    }

    // Lists the family's own sprite `id` here when `listed`.
    void ListImage(uint32_t id, bool listed)
    {
        if (Lists() && listed)
            lists->AddResource(level, FourCharCode("SPRT"), id, noun, resourceID);
    }
    template <size_t N, typename Listed>
    void ListImages(const uint32_t (&ids)[N], Listed listed)
    {
        CheckSlots<N, Listed>();
        for (size_t i = 0; i < N; i++)
            ListImage(ids[i], listed(i));
    }

    // ---- References into other managers' tables.
    //
    // A reference is renumbered as the type of the table its manager holds,
    // the manager's own `kType`: the type is a fact of the manager, so no
    // entry can pair a manager with another one's type.

    // One reference through `manager`: resolved into `index` (a missing one
    // logged with `message`, one %d for the ID), renumbered as the manager's
    // type, handed to the manager's own list step when `listed`.
    template <TypedManager Manager>
    void operator()(Manager* manager, uint32_t& id, uint32_t& index, bool listed, const char* message)
    {
        ReferenceAs(manager, TypeOf<Manager>(), id, index, listed, message);
    }

    // A reference kept as one struct of its ID and index, listed when `listed`.
    template <TypedManager Manager, typename Reference>
    void operator()(Manager* manager, Reference& reference, bool listed, const char* message)
    {
        (*this)(manager, reference.id, reference.index, listed, message);
    }
    // The same, listed when the struct's own flag (`flag`, `used` or `enabled`) is 1.
    template <TypedManager Manager, typename Reference>
    void operator()(Manager* manager, Reference& reference, const char* message)
    {
        (*this)(manager, reference.id, reference.index, properties_references::FlagOf(reference) == 1, message);
    }

    // A run of references, slot i listed when `listed(i)`.
    template <TypedManager Manager, size_t N, typename Listed>
    void Run(Manager* manager, uint32_t (&ids)[N], uint32_t (&indexes)[N], Listed listed, const char* message)
    {
        RunAs(manager, TypeOf<Manager>(), ids, indexes, listed, message);
    }

    // A run whose missing slot is logged by its number, from 1, and its ID
    // (`message` holds the two %d in that order); otherwise as Run.
    template <TypedManager Manager, size_t N, typename Listed>
    void NumberedRun(Manager* manager, uint32_t (&ids)[N], uint32_t (&indexes)[N], Listed listed, const char* message)
    {
        if (!Resolves())
        {
            Run(manager, ids, indexes, listed, message);
            return;
        }
        for (size_t i = 0; i < N; i++)
        {
            uint32_t found = properties_references::kNone;
            indexes[i] = properties_references::FindIndex(manager, ids[i], &found) ? found
                                                                                   : properties_references::kNone;
            if (ids[i] != properties_references::kNone && indexes[i] == properties_references::kNone)
            {
                LOG_FORMAT(message, static_cast<int>(i + 1), static_cast<int>(ids[i]));
                complete = false;
            }
        }
    }

    // A run whose `count` is how many of its IDs resolved, flag or no flag.
    template <TypedManager Manager, size_t N, typename Listed>
    void CountedRun(Manager* manager, uint32_t (&ids)[N], uint32_t (&indexes)[N], uint32_t& count, Listed listed,
                    const char* message)
    {
        CountedRunAs(manager, TypeOf<Manager>(), ids, indexes, count, listed, message);
    }

    // A run whose `count` is how many of its leading slots resolved: every
    // slot is resolved and listed, but only the slots the count holds are
    // renumbered (past them the record uses nothing).
    template <TypedManager Manager, size_t N, typename Listed>
    void LeadingRun(Manager* manager, uint32_t (&ids)[N], uint32_t (&indexes)[N], uint32_t& count, Listed listed,
                    const char* message)
    {
        LeadingRunAs(manager, TypeOf<Manager>(), ids, indexes, count, listed, message);
    }

    // The same entries through a stand-in that holds no table of its own and
    // so has no type: the entry names the type it renumbers as. A manager
    // with a type of its own cannot be given another.
    template <UntypedManager Manager>
    void operator()(Manager* manager, const char (&type)[5], uint32_t& id, uint32_t& index, bool listed,
                    const char* message)
    {
        ReferenceAs(manager, FourCharCode(type), id, index, listed, message);
    }
    template <UntypedManager Manager, size_t N, typename Listed>
    void Run(Manager* manager, const char (&type)[5], uint32_t (&ids)[N], uint32_t (&indexes)[N], Listed listed,
             const char* message)
    {
        RunAs(manager, FourCharCode(type), ids, indexes, listed, message);
    }
    template <UntypedManager Manager, size_t N, typename Listed>
    void CountedRun(Manager* manager, const char (&type)[5], uint32_t (&ids)[N], uint32_t (&indexes)[N],
                    uint32_t& count, Listed listed, const char* message)
    {
        CountedRunAs(manager, FourCharCode(type), ids, indexes, count, listed, message);
    }
    template <UntypedManager Manager, size_t N, typename Listed>
    void LeadingRun(Manager* manager, const char (&type)[5], uint32_t (&ids)[N], uint32_t (&indexes)[N],
                    uint32_t& count, Listed listed, const char* message)
    {
        LeadingRunAs(manager, FourCharCode(type), ids, indexes, count, listed, message);
    }

    // A reference only resolved: it is neither renumbered nor listed here.
    template <typename Manager>
    void ResolveOnly(const Manager* manager, uint32_t id, uint32_t& index, const char* message)
    {
        if (Resolves())
            complete &= properties_references::Resolve(manager, id, &index, message);
    }
    template <typename Manager, size_t N>
    void ResolveOnly(const Manager* manager, const uint32_t (&ids)[N], uint32_t (&indexes)[N], const char* message)
    {
        for (size_t i = 0; i < N; i++)
            ResolveOnly(manager, ids[i], indexes[i], message);
    }

    // Hands `id` to `manager`'s own list step here when `listed`.
    template <typename Manager>
    void List(Manager* manager, uint32_t id, bool listed)
    {
        if (Lists() && listed)
            properties_references::ListThrough(manager, level, id);
    }
    template <typename Manager, size_t N, typename Listed>
    void ListRun(Manager* manager, const uint32_t (&ids)[N], Listed listed)
    {
        CheckSlots<N, Listed>();
        for (size_t i = 0; i < N; i++)
            List(manager, ids[i], listed(i));
    }

private:
    static constexpr char kMissingSprite[] = "Could not get sprite image for image resource %d.";

    enum class Mode
    {
        resolve,
        renumber,
        list,
    };

    explicit ReferenceWalk(Mode walkMode) : mode(walkMode) {}

    template <typename Manager>
    static constexpr uint32_t TypeOf()
    {
        return std::remove_cv_t<Manager>::kType;
    }

    template <typename Manager>
    void ReferenceAs(Manager* manager, uint32_t type, uint32_t& id, uint32_t& index, bool listed, const char* message)
    {
        switch (mode)
        {
        case Mode::resolve:
            complete &= properties_references::Resolve(manager, id, &index, message);
            break;
        case Mode::renumber:
            Renumber(type, id);
            break;
        case Mode::list:
            List(manager, id, listed);
            break;
        }
    }

    template <typename Manager, size_t N, typename Listed>
    void RunAs(Manager* manager, uint32_t type, uint32_t (&ids)[N], uint32_t (&indexes)[N], Listed listed,
               const char* message)
    {
        CheckSlots<N, Listed>();
        for (size_t i = 0; i < N; i++)
            ReferenceAs(manager, type, ids[i], indexes[i], listed(i), message);
    }

    template <typename Manager, size_t N, typename Listed>
    void CountedRunAs(Manager* manager, uint32_t type, uint32_t (&ids)[N], uint32_t (&indexes)[N], uint32_t& count,
                      Listed listed, const char* message)
    {
        RunAs(manager, type, ids, indexes, listed, message);
        if (!Resolves())
            return;
        count = 0;
        for (uint32_t index : indexes)
            if (index != properties_references::kNone)
                count++;
    }

    template <typename Manager, size_t N, typename Listed>
    void LeadingRunAs(Manager* manager, uint32_t type, uint32_t (&ids)[N], uint32_t (&indexes)[N], uint32_t& count,
                      Listed listed, const char* message)
    {
        CheckSlots<N, Listed>();
        for (size_t i = 0; i < N; i++)
            if (mode != Mode::renumber || i < count)
                ReferenceAs(manager, type, ids[i], indexes[i], listed(i), message);
        if (!Resolves())
            return;
        count = 0;
        while (count < N && indexes[count] != properties_references::kNone)
            count++;
    }

    void Renumber(uint32_t type, uint32_t& id) const { id = translator->GetTranslatedResourceID(type, id); }

    template <size_t N, typename Listed>
    static constexpr void CheckSlots()
    {
        if constexpr (requires { Listed::kSlots; })
            static_assert(Listed::kSlots == N, "the flags of a run are as many as its slots");
    }

    Mode mode;
    bool complete = true;
    const SpriteManager* sprites = nullptr;
    const MResourceIDTranslator* translator = nullptr;
    ResourceListManager* lists = nullptr;
    uint32_t level = 0;
    const char* noun = nullptr;
    uint32_t resourceID = 0;
};

namespace family_references {

// The primary, secondary and flight particles a record leaves behind it
// (goodies, debris), each listed when its `listed` says so.
template <typename Manager, typename Record>
void TrailParticles(ReferenceWalk& walk, Manager* particles, Record& r, bool primaryListed, bool secondaryListed,
                    bool flightListed)
{
    walk(particles, r.primaryParticleID, r.primaryParticleIndex, primaryListed,
         "Could not get index for primary particle ID %d.");
    walk(particles, r.secondaryParticleID, r.secondaryParticleIndex, secondaryListed,
         "Could not get index for secondary particle ID %d.");
    walk(particles, r.flightParticleID, r.flightParticleIndex, flightListed,
         "Could not get index for flight particle ID %d.");
}

// The impact and death explosions most families name, kept either as their
// own ID, index and flag words or as one struct each; listed by their flags.
template <typename Manager, typename Record>
void ImpactAndDeathExplosions(ReferenceWalk& walk, Manager* explosions, Record& r)
{
    if constexpr (requires { r.impactExplosionFlag; })
    {
        walk(explosions, r.impactExplosionID, r.impactExplosionIndex, r.impactExplosionFlag == 1, kImpactExplosion);
        walk(explosions, r.deathExplosionID, r.deathExplosionIndex, r.deathExplosionFlag == 1, kDeathExplosion);
    }
    else
    {
        walk(explosions, r.impactExplosion, kImpactExplosion);
        walk(explosions, r.deathExplosion, kDeathExplosion);
    }
}

} // namespace family_references
