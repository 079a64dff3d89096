/*
 * Holds the texts of the help box, a command list followed by notes on typed coordinates, and
 * builds the about text. ShowHelpBox joins the two help texts and shows them through ShowAligned;
 * ShowAboutBox shows the about text for the year it is given.
 */
#include "commands/help_box.h"

#include "document/number_text.h"

namespace kandrel {

// The command columns are lined up with spaces and every line ends in \r\n; the closing empty line
// separates this list from kCoordinateHelp, which is appended straight after it.
const char* const kHelpText =
    "有什么问题欢迎 大家联系我\r\n"
    "-----------------------------\r\n"
    "目前这软件还有很多地方没有写好，\r\n"
    "但是使用得当，还是足够快速画出门窗图。\r\n"
    "------------------------------------\r\n"
    "命令行 目前支持一些命令\r\n"
    "\r\n"
    "w   外框     p   拖动 pan   wh  标注变化  \r\n"
    "----------------------------------------\r\n"
    "h   横梃     re  刷新       xcyh 型材优化 \r\n"
    "----------------------------------------\r\n"
    "s   竖梃     t   文字       y 反色\r\n"
    "----------------------------------------\r\n"
    "hh  横拼     e   删除       m 移动\r\n"
    "----------------------------------------\r\n"
    "ss  竖拼     open 打开      j 居中\r\n"
    "----------------------------------------\r\n"
    "as  另存为   save 保存      new 新建\r\n"
    "----------------------------------------\r\n"
    "u   撤销     redo 重做      z 全图\r\n"
    "----------------------------------------\r\n"
    "fg  等分（单击格子，再答方向和份数）\r\n"
    "----------------------------------------\r\n"
    "s/h 单击格子后可输入到左(上)边的距离，\r\n"
    "    回车取单击处\r\n"
    "----------------------------------------\r\n"
    "hh/ss 单击外框后可输入拼接位置到上(左)边的\r\n"
    "    距离，回车取单击处；靠近通长的梃时在梃上拼接\r\n"
    "----------------------------------------\r\n"
    "m   拖动所选，或输入基点再输入第二点/位移\r\n"
    "    （如 0,0 回车 @300,0 回车）\r\n"
    "----------------------------------------\r\n"
    "co  复制所选：输入基点，再输入各个目标点/位移，\r\n"
    "    回车或 Esc 结束（如 0,0 回车 @1500,0 回车）\r\n"
    "----------------------------------------\r\n"
    "mi  镜像所选：轴方向 v 竖直/h 水平，轴上一点\r\n"
    "    （回车取所选中心），再答是否保留原对象\r\n"
    "----------------------------------------\r\n"
    "\r\n";

// Starts without a blank line of its own, since it always follows kHelpText's closing empty line.
const char* const kCoordinateHelp =
    "坐标：输入的点（如 0,0）是距图形原点的毫米数，原点是新建图形时画板的左上角；\r\n"
    "缩放、平移、居中不改变它，状态栏的“毫米”一栏显示光标处的同一坐标。\r\n"
    "@x,y 表示相对上一点，例如 @1500,1200。\r\n"
    "设计中心：选类型，输入宽、高和分格（留空等分；600,* 为 600 毫米加其余；\r\n"
    "2*,3* 按比例），点“插入”后单击左上角或输入 x,y，回车或 Esc 取消。\r\n"
    "a   弧（起点、第二点、端点）   c   圆（圆心，再输入半径或圆上一点）\r\n"
    "    也可点工具条的“弧”“圆”，各点可单击或输入，@x,y 相对上一点。\r\n";

// The year is inserted with FormatInt, and each line ends in \r\n as in the help texts.
std::string AboutText(int year) {
    return "Kandrel_CAD " + FormatInt(year) + " 门窗绘图 V2.01测试版\r\n"
           "-----------------------------\r\n"
           "作者：Varlo\r\n"
           "电子邮件：varlo@kandrel-cad.example\r\n"
           "网站：https://kandrel-cad.example\r\n";
}

void ShowHelpBox(MessagePort& messages) {
    messages.ShowAligned(kHelpTitle, std::string(kHelpText) + kCoordinateHelp, MessageButtons::Ok,
                         MessageIcon::None);
}

// The year comes from the caller, not from the clock.
void ShowAboutBox(MessagePort& messages, int year) {
    messages.Show(kAboutTitle, AboutText(year), MessageButtons::Ok, MessageIcon::None);
}

}  // namespace kandrel
