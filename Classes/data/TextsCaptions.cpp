// The words of the caption pictures (praise, target, results, titles). The pictures
// are drawn at build time once per language from these rows; the game loads the
// one of the language in force.
// Each entry: id, Chinese, English, Thai, Indonesian.
#include "data/Texts.h"

const std::vector<TextEntry>& textsCaptions() {
  static const std::vector<TextEntry> table = {
      // Play screen: the start, praise in rising order, the combo, the ends of a run.
      {"cap.ready", "准备", "Ready", "พร้อม", "Siap"},
      {"cap.go", "开始！", "Go!", "ลุย!", "Mulai!"},
      {"cap.good", "好", "Good", "ดี", "Bagus"},
      {"cap.nice", "很好", "Nice", "ดีมาก", "Keren"},
      {"cap.great", "太棒了", "Great", "เยี่ยม", "Hebat"},
      {"cap.excellent", "完美", "Excellent", "ยอดเยี่ยม", "Luar Biasa"},
      {"cap.combo", "连击", "Combo", "คอมโบ", "Kombo"},
      {"cap.target_done", "目标达成", "Target Done", "สำเร็จ", "Target Tercapai"},
      {"cap.fail", "失败", "Failed", "ล้มเหลว", "Gagal"},
      {"cap.blocked", "受阻", "Blocked", "ถูกขวาง", "Terhalang"},
      {"cap.target", "目标", "Target", "เป้าหมาย", "Target"},
      {"cap.score", "分数", "Score", "คะแนน", "Skor"},
      // Dialogs: the result's lines and every dialog's title.
      {"cap.best", "最佳", "Best", "ดีที่สุด", "Terbaik"},
      {"cap.progress", "进度", "Progress", "ความคืบหน้า", "Progres"},
      {"cap.reward", "奖励", "Reward", "รางวัล", "Hadiah"},
      {"cap.title_complete", "过关", "Level Complete", "ผ่านด่าน", "Level Selesai"},
      {"cap.title_gameover", "游戏结束", "Game Over", "จบเกม", "Permainan Usai"},
      {"cap.title_help", "帮助", "Help", "ช่วยเหลือ", "Bantuan"},
      {"cap.title_level", "关卡", "Level", "ด่าน", "Level"},
      {"cap.title_pause", "暂停", "Paused", "หยุดชั่วคราว", "Jeda"},
      {"cap.title_shop", "商店", "Shop", "ร้านค้า", "Toko"},
      // Buttons with a word beside their sign.
      {"cap.btn_go", "开始", "GO", "ลุย", "AYO"},
      {"cap.btn_help", "帮助", "Help", "วิธีเล่น", "Bantuan"},
      {"cap.btn_play", "开始", "Play", "เล่น", "Main"},
  };
  return table;
}
