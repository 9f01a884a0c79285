// Texts of the menus, dialogs, play screen and tutorial.
// Each entry: id, Chinese, English, Thai, Indonesian. The English wording is the
// game's reference text and is kept letter for letter, including its spacing and
// line breaks; the other languages break their lines to fit the same panels.
#include "data/Texts.h"

const std::vector<TextEntry>& textsGeneral() {
  static const std::vector<TextEntry> table = {
      // Play screen: key-target caption on the top banner, limit captions of the start display.
      // The key caption stays English for Indonesian players.
      {"gm.hit_the_key", "击中钥匙", "Hit The Key", "ยิงให้โดนกุญแจ", "Hit The Key"},
      {"gm.time_limit", "时间限制", "Time Limit", "จำกัดเวลา", "Batas Waktu"},
      {"gm.bubble_limit", "泡泡限制", "Bubble Limit", "จำกัดบับเบิล", "Batas Gelembung"},

      // Level-1 veil over the controls.
      {"tut.how_to_play", "玩法说明", "How To Play", "วิธีเล่น", "Cara Bermain"},
      {"tut.controls",
       "点击你想让泡泡飞去的地方即可发射。\n把三个或更多同色泡泡连成一组，\n就能将它们消除。",
       "Simply tap where you want the bubble to \ngo. Clear the bubbles by making groups of \n"
       "three or more bubbles of the same color.",
       "เพียงแตะตรงที่อยากให้บับเบิลพุ่งไป\nเรียงบับเบิลสีเดียวกันให้ติดกันตั้งแต่\nสามลูกขึ้นไปเพื่อกำจัดบับเบิล",
       "Cukup ketuk tempat tujuan gelembungmu.\nPecahkan gelembung dengan membuat grup\n"
       "berisi tiga atau lebih gelembung sewarna."},
      {"tut.fireball_title", "火球泡泡", "Fireball Bubble", "บับเบิลลูกไฟ", "Gelembung Bola Api"},
      {"tut.fireball_text",
       "火球泡泡能飞到任何没有泡泡阻挡的\n角落，在那里爆炸，\n摧毁一大片泡泡。",
       "The fireball bubbles can reach any conner \nwith no bubble blocking, explode and \n"
       "destroys a lot of bubbles.",
       "บับเบิลลูกไฟพุ่งไปได้ทุกมุมที่ไม่มี\nบับเบิลขวางทาง แล้วระเบิด\nทำลายบับเบิลจำนวนมาก",
       "Bola api bisa menjangkau sudut mana pun\nyang tak terhalang gelembung, lalu meledak\n"
       "dan menghancurkan banyak gelembung."},
      // Over the buttons, in two short lines (the English breaks itself).
      {"tut.tap_wave", "点击使用\n海浪", "Tap to use wave", "แตะเพื่อใช้\nคลื่น", "Ketuk untuk\npakai ombak"},
      {"tut.tap_swap", "点击交换\n泡泡", "Tap to swap bubble", "แตะเพื่อสลับ\nบับเบิล", "Ketuk untuk\ntukar bola"},
      {"tut.tap_fireball", "点击使用\n火球", "Tap to use fireball", "แตะเพื่อใช้\nลูกไฟ",
       "Ketuk untuk\npakai bola api"},

      // Tutorial overlay: the line under a hinted bubble or the boss.
      {"course.tap_bubble", "点击泡泡继续游戏", "Tap Bubble To Continue Game", "แตะบับเบิลเพื่อเล่นต่อ",
       "Ketuk gelembung untuk melanjutkan"},
      {"course.tap_boss", "点击BOSS继续游戏", "Tap Boss To Continue Game", "แตะบอสเพื่อเล่นต่อ",
       "Ketuk bos untuk melanjutkan"},

      // Pre-level dialog. The title word is followed directly by the level number.
      {"info.level", "关卡", "LEVEL", "ด่าน", "LEVEL"},
      {"info.target_score", "目标：获得%d分", "Target: Get %d Score", "เป้าหมาย: ทำให้ได้ %d คะแนน",
       "Target: Raih Skor %d"},
      {"info.target_key", "目标：击中钥匙", "Target: Hit The Key", "เป้าหมาย: ยิงให้โดนกุญแจ",
       "Target: Tembak Kuncinya"},
      {"info.limit_time", "限制：%d秒", "Limit: %d Second", "จำกัด: %d วินาที", "Batas: %d Detik"},
      {"info.limit_bubble", "限制：%d个泡泡", "Limit: %d Bubbles", "จำกัด: %d ลูก", "Batas: %d Gelembung"},

      // Lives clock on the level map and the result dialog, shown while lives are full.
      {"common.clock_full", "--:--", "--:--", "--:--", "--:--"},

      // Help screen: the three tab labels.
      {"help.tab_how_to_play", "玩法", "HOW TO PLAY", "วิธีเล่น", "CARA MAIN"},
      {"help.tab_bubbles", "泡泡", "Bubbles", "บับเบิล", "Gelembung"},
      {"help.tab_pets", "宠物", "Pets", "สัตว์เลี้ยง", "Peliharaan"},
  };
  return table;
}
