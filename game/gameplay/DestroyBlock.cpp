#include "game/gameplay/DestroyBlock.h"

#include "engine/core/Object.h"
#include "engine/flow/Tween.h"
#include "game/gameplay/Recover.h"

namespace Zorvik::Plenthor {

void DestroyBlock::OnEnable() {
  Engine::Object* o = GetObject();
  Engine::Tween::Stop(o);  // a block shown again starts its shrink afresh
  const Engine::Handle<DestroyBlock> self(this);
  Engine::Tween::Scale(o, {0, 0, o->LocalScale().z}, kShrinkSeconds, Engine::AxesXY).OnComplete([self] {
    if (DestroyBlock* block = self.Get()) block->DestroyObject();
  });
}

void DestroyBlock::DestroyObject() {
  if (Recover* pools = Recover::Instance.Get())
    pools->SetBlocksAnimePool(GetObject());
  else
    GetObject()->SetActive(false);  // no pool to go back to: at least it stops showing
}

}  // namespace Zorvik::Plenthor
