// The pools of the kinds of world object that are not the game's own (a
// tool's, a test's, added by AddWorldKind): such a pool cannot be a member of
// the world, so the world makes one of each added kind whose row says how
// (`WorldKind::makePool`) when it is made, keeps it for its whole life
// (`WorldProgram::addedPools`), and the kind's own code reaches it through
// AddedKindPool. Nothing is made after the world: the pool keeps its objects'
// storage, as the game's own pools do.
#pragma once

#include <memory>
#include <type_traits>

// What every added kind's pool is.
class KindPool
{
public:
    virtual ~KindPool() = default;
};

using MakeKindPool = std::unique_ptr<KindPool> (*)();

// One added kind's pool, by the function that made it.
struct AddedKindPool
{
    MakeKindPool make = nullptr;
    std::unique_ptr<KindPool> pool;
};

// The pool `make` made in world `w`, as the kind's own class (what `make`
// makes); none in a world made before the kind was added. Const for a const
// world.
template <class Pool, class AnyWorld>
auto AddedKindPoolOf(AnyWorld& w, MakeKindPool make)
{
    static_assert(std::is_base_of_v<KindPool, Pool>, "an added kind's pool is a KindPool");
    using Result = std::conditional_t<std::is_const_v<AnyWorld>, const Pool*, Pool*>;
    for (const AddedKindPool& added : w.addedPools)
        if (added.make == make)
            return static_cast<Result>(added.pool.get());
    return static_cast<Result>(nullptr);
}
