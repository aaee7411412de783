#!/usr/bin/env python3
"""Writes service/catalogue.json, the content that nimbarra-service serves.

The games, topics and guides are invented for development and tests. Run it
again after editing the tables below; the output is committed so that the
service never needs Python at run time.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "catalogue.json")

GAME_TYPES = [
    (1, "动作"),
    (2, "角色扮演"),
    (3, "赛车竞速"),
    (4, "休闲益智"),
    (5, "体育竞技"),
]

# (name, initials for the letter-key search, game type, price per minute)
GAMES = [
    ("星火突围", "XHTW", 1, 2),
    ("暗影刺客：黎明之刃", "AYCKLMZR", 1, 3),
    ("钢铁前线", "GTQX", 1, 2),
    ("荒原猎手", "HYLS", 1, 1),
    ("雷霆战机觉醒版", "LTZJJXB", 1, 2),
    ("龙脉守护者之最终决战", "LMSHZZZZJZ", 1, 4),
    ("赤焰武士", "CYWS", 1, 2),
    ("星海远征：失落文明的最后守望者与永恒之门的传说", "XHYZSLWMDZHSWZYYHZMDCS", 1, 5),
    ("云梦仙踪", "YMXZ", 2, 3),
    ("剑影江湖", "JYJH", 2, 3),
    ("幻想之城", "HXZC", 2, 2),
    ("神谕传说：被遗忘的王座", "SYCSBYWDWZ", 2, 4),
    ("山海奇谭", "SHQT", 2, 2),
    ("月下花语", "YXHY", 2, 1),
    ("永夜回廊", "YYHL", 2, 3),
    ("古堡迷踪：七个月亮的秘密与沉睡森林深处的守夜人", "GBMZQGYLDMMYCSSLSCDSYR", 2, 4),
    ("极速狂飙", "JSKB", 3, 2),
    ("漂移之王", "PYZW", 3, 2),
    ("城市赛道", "CSSD", 3, 1),
    ("沙漠拉力赛", "SMLLS", 3, 2),
    ("霓虹街车", "NHJC", 3, 2),
    ("极限越野挑战赛第二季", "JXYYTZSDEJ", 3, 3),
    ("雪山速降", "XSSJ", 3, 1),
    ("星际赛车联盟", "XJSCLM", 3, 3),
    ("方块消消乐", "FKXXL", 4, 0),
    ("糖果派对", "TGPD", 4, 1),
    ("迷宫探险家", "MGTXJ", 4, 1),
    ("数字谜题", "SZMT", 4, 0),
    ("泡泡龙大作战", "PPLDZZ", 4, 1),
    ("小猫钓鱼记", "XMDYJ", 4, 1),
    ("花园物语", "HYWY", 4, 1),
    ("拼图大师：世界名画收藏馆", "PTDSSJMHSCG", 4, 2),
    ("街头篮球", "JTLQ", 5, 2),
    ("绿茵王者", "LYWZ", 5, 2),
    ("网球公开赛", "WQGKS", 5, 1),
    ("台球大师", "TQDS", 5, 1),
    ("冰雪运动会", "BXYDH", 5, 2),
    ("极限滑板", "JXHB", 5, 2),
    ("乒乓高手", "PPGS", 5, 1),
    ("高尔夫球场之旅", "GEFQCZL", 5, 2),
    ("拳击之夜", "QJZY", 5, 2),
    ("羽毛球巅峰对决", "YMQDFDJ", 5, 1),
]

INTRO_BY_TYPE = {
    1: "{name}是一款节奏明快的动作游戏。你将穿越{place}，面对成群的敌人与强大的首领。"
       "连招、闪避与反击环环相扣，手柄操作流畅自然，云端运行无需下载，打开电视即可开战。",
    2: "{name}讲述了发生在{place}的一段漫长旅程。你可以自由培养角色、结识伙伴、探索隐藏的剧情分支。"
       "上百小时的故事内容与精美的画面，在电视大屏上更显震撼。",
    3: "{name}带你驰骋于{place}。数十辆可改装的赛车、逼真的物理与天气效果，"
       "支持手机手柄操控，体验真正的速度与激情。",
    4: "{name}是一款轻松有趣的益智游戏，关卡设计巧妙，适合全家一起在{place}休闲时光里游玩。"
       "每天都有新的挑战，动动脑筋就能收获满满的成就感。",
    5: "{name}还原了{place}的真实比赛氛围。简单易上手的操作与丰富的比赛模式，"
       "可以和好友同屏对战，也可以挑战全国玩家排行榜。",
}
PLACES = ["古老的遗迹", "繁华的都市", "辽阔的草原", "冰封的雪原", "神秘的海岛", "遥远的星系", "静谧的山谷"]

TOPICS = [
    (1, "暑期热门精选", "本季最受欢迎的云游戏都在这里。\n无需下载，即点即玩。\n快和家人朋友一起开黑吧！", [1, 9, 17, 25, 33, 2, 10]),
    (2, "经典动作合集", "拳拳到肉的打击感，\n酣畅淋漓的连招体验，\n动作爱好者不可错过。", [1, 2, 3, 4, 5, 6, 7, 8]),
    (3, "烧脑益智专区", "挑战你的智慧极限。\n每一关都有意想不到的解法。", [25, 26, 27, 28, 29, 32]),
    (4, "速度与激情", "握紧方向盘，\n在赛道上留下你的名字。", [17, 18, 19, 20, 21, 22, 23, 24]),
    (5, "仙侠世界", "御剑飞行，斩妖除魔，\n在东方幻想的世界里书写传奇。", [9, 10, 11, 12, 13, 16]),
    (6, "全民运动会", "足不出户也能畅享运动乐趣，\n支持多人同屏对战。", [33, 34, 35, 36, 37, 38, 39, 40, 41, 42]),
]

GUIDE_NAMES = {
    1: ["新手入门视频教学", "高手进阶操作演示：连招、走位、闪避与反击时机的完整解析"],
    2: ["开局必看的十个小技巧", "隐藏关卡与彩蛋位置一览", "资源分配与角色养成的最优路线推荐（长期更新）"],
    3: ["媒体评测：值得一玩的佳作", "深度评测：画面、玩法、音乐与操作手感的全方位体验报告"],
}

# The showcase game (the first of the first game list, where the tour opens
# the details) has more than a screen of tips, a video guide with two videos
# and an entry of a kind this version does not know, and a review long
# enough to scroll. Another game has no reviews at all.
SHOWCASE_GAME = "1001"
SHOWCASE_TIPS = GUIDE_NAMES[2] + [
    "第一章全收集路线：所有宝箱、钥匙与隐藏武器的具体位置",
    "首领战详解",
    "如何在三十分钟内通关第二章",
    "多人合作模式的分工建议与常见误区",
    "装备强化",
    "新版本改动说明：技能平衡调整与新增关卡一览（持续更新中）",
]
SHOWCASE_REVIEW = [
    "《{name}》是我们今年在电视大屏上玩到的最有诚意的作品之一。下面从画面、操作、内容与云端体验四个方面，聊聊它的优点与不足。",
    "画面：开场的一段长镜头就足以说明问题。远景的层次、光影的过渡与角色的细节都经得起大屏幕的考验，即使坐在沙发上也能看清每一处纹理。",
    "操作：手柄的按键布局经过重新设计，常用动作都放在最顺手的位置。连招的判定宽松而不失精准，新手也能很快打出漂亮的连击。",
    "内容：主线流程约十二小时，支线与收集要素可以再玩二十小时以上。每一章都有新的敌人与机制，很少让人感到重复。",
    "云端体验：在百兆宽带下全程流畅，画面延迟几乎察觉不到。网络波动时画质会短暂下降，但很少出现卡顿。",
    "音乐：配乐随场景变化，战斗时的鼓点与画面节奏配合得恰到好处。",
    "不足：部分关卡的视角偶尔会被场景遮挡；后期的个别首领难度跳跃较大，需要反复尝试。",
    "适合谁：喜欢动作游戏、希望在客厅里和家人轮流挑战的玩家。",
    "总评：瑕不掩瑜，推荐给所有动作游戏爱好者。",
    "评分：画面9分，操作9分，内容8分，云端体验9分。",
]
NO_REVIEWS_GAME = "1004"


def guide_text(game, category, index):
    lines = {
        1: ["本期视频由资深玩家录制，建议全屏观看。",
            "视频中演示了{name}的基础操作与界面说明。",
            "看完之后不妨立即上手试一试。"],
        2: ["第一，开局先完成引导任务，可以获得大量初始资源。",
            "第二，善用暂停菜单中的设置，把画面调整到适合电视的亮度。",
            "第三，遇到困难时可以随时回到本页面查看攻略。",
            "{name}的更多技巧会在后续版本中补充。"],
        3: ["画面：在电视大屏上表现出色，色彩鲜明，细节丰富。",
            "玩法：{name}的核心玩法易于上手，后期内容也足够有深度。",
            "总评：推荐给所有喜欢这一类型的玩家。"],
    }[category]
    return "\n".join(line.format(name=game["Name"]) for line in lines[: 2 + (index % 2) + (category == 2)])


# The demonstration phone account: the tour logs in with it, and on its first
# login it gets a past of several months, so every record list, the favourites
# and the play history show full pages.
DEMO_PHONE = "13700137000"
# A phone account with no past at all, not even the first-login gift: its
# record lists are empty.
EMPTY_PHONE = "13700137001"
QUIET_PHONE = "13700137002"


def seed_accounts():
    demo = {
        "Phone": DEMO_PHONE,
        "NickName": "云端旅人",
        "Diamond": 1280,
        "VipType": 2,
        "VipDays": 45,
        "DiamondRecords": [
            {"ShowType": 1, "Name": "购买300颗钻石", "DaysAgo": 2.3, "DiamondNum": 300},
            {"ShowType": 2, "Name": "每日签到赠送", "DaysAgo": 3.1, "DiamondNum": 10},
            {"ShowType": 3, "Name": "过期钻石清理", "DaysAgo": 9.5, "DiamondNum": -20},
            {"ShowType": 1, "Name": "购买680颗钻石", "DaysAgo": 33.2, "DiamondNum": 680},
            {"ShowType": 2, "Name": "会员每月赠送", "DaysAgo": 35.0, "DiamondNum": 100},
            {"ShowType": 2, "Name": "活动奖励：全民运动会", "DaysAgo": 41.7, "DiamondNum": 50},
            {"ShowType": 1, "Name": "购买60颗钻石", "DaysAgo": 66.4, "DiamondNum": 60},
            {"ShowType": 2, "Name": "兑换码奖励", "DaysAgo": 70.9, "DiamondNum": 88},
            {"ShowType": 1, "Name": "购买300颗钻石", "DaysAgo": 97.6, "DiamondNum": 300},
        ],
        "VipRecords": [
            {"Type": 2, "Name": "黄金会员（90天）", "DaysAgo": 45.2, "Days": 90, "VipBuyType": "黄金会员"},
            {"Type": 1, "Name": "白银会员（30天）", "DaysAgo": 80.6, "Days": 30, "VipBuyType": "白银会员"},
            {"Type": 3, "Name": "白金会员（30天）", "DaysAgo": 130.1, "Days": 30, "VipBuyType": "白金会员"},
        ],
        "Favourites": [str(1000 + g) for g in (9, 17, 2, 26, 11, 33)],
        "History": [
            {"GameId": str(1000 + g), "DaysAgo": days, "Minutes": minutes}
            for g, days, minutes in ((1, 0.1, 47), (9, 0.9, 125), (17, 1.6, 32), (25, 3.2, 18), (33, 5.4, 64),
                                     (2, 8.8, 21), (10, 12.0, 90), (18, 20.5, 12), (26, 31.3, 55))
        ],
        "Messages": [
            {"Type": 1, "Name": "会员到期提醒", "Text": "您的黄金会员将在45天后到期，续费可继续享受会员专享价格。", "DaysAgo": 1.2},
            {"Type": 1, "Name": "充值到账", "Text": "您购买的300颗钻石已到账，祝您游戏愉快。", "DaysAgo": 2.3},
        ],
        # Read up to two days ago: the newest message is still unread.
        "MessagesReadDaysAgo": 2.0,
    }
    empty = {
        "Phone": EMPTY_PHONE,
        "NickName": "新来的",
        "LoginGift": False,
    }
    # An account that takes no broadcast messages and has none of its own:
    # its message list is empty.
    quiet = {
        "Phone": QUIET_PHONE,
        "NickName": "安静的玩家",
        "Broadcasts": False,
    }
    return [demo, empty, quiet]


# The service's trailers: short clips made at build time (nimbarra-trailers),
# one per game for its details and guides, and one for each video tile of the
# recommendations, at the size of the tile it plays in.
TRAILER_SECONDS = 4.0
TRAILER_SIZE = (640, 360)


def video(name, game_id, size):
    return {"Name": name, "GameId": game_id, "W": size[0], "H": size[1], "Seconds": TRAILER_SECONDS}


def build():
    games = []
    for i, (name, initials, game_type, price) in enumerate(GAMES, start=1):
        game_id = str(1000 + i)
        place = PLACES[i % len(PLACES)]
        games.append({
            "GameId": game_id,
            "Name": name,
            "Initials": initials,
            "GameType": game_type,
            "CloudGameId": "cg-" + game_id,
            "CloudGameData": "profile=hd&controller=gamepad",
            "Introduce": INTRO_BY_TYPE[game_type].format(name=name, place=place),
            "ConsumeDiamondNum": price,
        })

    guides = []
    # Clips of their own for guides with a second video.
    extra_videos = []
    for index, game in enumerate(games, start=1):
        showcase = game["GameId"] == SHOWCASE_GAME
        for category in (1, 2, 3):
            if category == 3 and game["GameId"] == NO_REVIEWS_GAME:
                continue
            titles = SHOWCASE_TIPS if showcase and category == 2 else GUIDE_NAMES[category]
            for n, title in enumerate(titles):
                strategy_id = index * 100 + category * 10 + n
                entries = []
                if category == 1:
                    entries.append({"Type": 2, "Video": "trailer-" + game["GameId"]})
                    entries.append({"Type": 3, "Text": guide_text(game, category, n)})
                    if showcase and n == 0:
                        # A kind of entry a later version may show: skipped.
                        entries.append({"Type": 9, "Text": "请升级到最新版本查看互动内容。"})
                    if showcase and n == 1:
                        entries.append({"Type": 2, "Video": "guide-%d-part2" % strategy_id})
                        extra_videos.append(video("guide-%d-part2" % strategy_id, game["GameId"], TRAILER_SIZE))
                elif category == 2:
                    entries.append({"Type": 3, "Text": guide_text(game, category, n)})
                    entries.append({"Type": 1, "Picture": "shot"})
                    entries.append({"Type": 3, "Text": "以上就是本篇攻略的全部内容。"})
                elif showcase and n == 0:
                    entries.append({"Type": 1, "Picture": "shot"})
                    entries.append({"Type": 3, "Text": "\n".join(line.format(name=game["Name"])
                                                                  for line in SHOWCASE_REVIEW)})
                else:
                    entries.append({"Type": 1, "Picture": "shot"})
                    entries.append({"Type": 3, "Text": guide_text(game, category, n)})
                    entries.append({"Type": 2, "Video": "trailer-" + game["GameId"]})
                guides.append({"GameId": game["GameId"], "StrategyType": category,
                               "StrategyId": strategy_id, "StrategyName": title, "Entries": entries})

    topics = [{"SubjectId": sid, "SubjectName": name, "SubjectText": text,
               "Games": [str(1000 + g) for g in members]} for sid, name, text, members in TOPICS]

    catalogue = {
        "Config": {
            "LoginBindPhone": False,
            "IsVideoPlay": True,
            "IsMenuVideoPlay": True,
            "GaveDiamond": 100,
            "LoginGaveDiamond": 300,
            "TVControlUrl": "/tvcontrol/pair",
            "QQQunText": "玩家交流群：扫码加入，获取最新活动信息",
            "QQQuanKey": "nimbarra-players",
            "CodeUrl": "https://www.nimbarra.test/app",
            # Long enough to scroll; the empty line between the two parts
            # makes no entry of its own.
            "UsersNotice": "\n".join([
                "欢迎使用Orbelune云游戏服务。",
                "1. 游戏在云端运行，游玩时按分钟消耗钻石，价格以游戏详情页为准。",
                "2. 游客账号的数据保存在本设备上；使用手机号登录后可在多台设备间同步。",
                "3. 充值获得的钻石不可退款，也不可转让给其他账号。",
                "4. 请合理安排游戏时间，注意休息，保护视力。",
                "5. 如遇问题，请通过个人中心的“意见反馈”联系我们。",
                "",
                "关于网络：",
                "6. 建议使用不低于20兆的宽带，并尽量使用有线网络连接电视或机顶盒；无线网络请让设备靠近路由器，避免与其他大流量应用同时使用。",
                "7. 网络波动时画质会自动降低以保证流畅，网络恢复后画质会随之恢复。",
                "8. 长时间无操作的游戏会被自动结束，结束前会有提示，已消耗的钻石不会退回。",
                "关于手柄：",
                "9. 支持常见的蓝牙与有线手柄；没有手柄时，可在个人中心打开“手机手柄”，用手机扫码连接。",
                "10. 手机手柄需要手机与电视连接同一个网络。",
                "关于会员：",
                "11. 会员在有效期内购买钻石享受专享价格，会员到期前会通过消息提醒您。",
                "12. 会员权益以购买页面的说明为准，我们会在活动开始前通过消息通知您。",
                "感谢您的支持，祝您游戏愉快！",
            ]),
        },
        "GameTypes": [{"GameType": t, "Name": n} for t, n in GAME_TYPES],
        "Tabs": [{"Name": "我的", "Type": 1, "GameType": 0},
                 {"Name": "精选", "Type": 2, "GameType": 0},
                 {"Name": "专题", "Type": 3, "GameType": 0}] +
                [{"Name": n, "Type": 4, "GameType": t} for t, n in GAME_TYPES],
        "Games": games,
        "Menu": {
            "Recommend": [
                {"Kind": "video", "PageId": 1, "PageData": "1001", "OrderId": 1, "Video": "menu-1001"},
                {"Kind": "picture", "PageId": 2, "PageData": "1", "OrderId": 2},
            ],
            "Games": [str(1000 + g) for g in (1, 9, 17, 25, 33, 2, 10, 18, 26, 34, 3, 11)],
        },
        "SubjectRecommend": [
            {"Kind": "picture", "PageId": 2, "PageData": "4", "OrderId": 1},
            {"Kind": "video", "PageId": 1, "PageData": "1009", "OrderId": 2, "Video": "topic-1009"},
        ],
        "Topics": topics,
        "Guides": guides,
        "Videos": [video("trailer-" + g["GameId"], g["GameId"], TRAILER_SIZE) for g in games] + [
            # The menu's tiles are 560 x 400, the topic tab's 860 x 400.
            video("menu-1001", "1001", (560, 400)),
            video("topic-1009", "1009", (860, 400)),
        ] + extra_videos,
        # Pictures of three heights: the best offers stand out, the
        # memberships are slimmer; together they are longer than one screen.
        "Products": [
            {"ProductId": "D60", "Type": 1, "Name": "60颗钻石", "RMBNun": 6, "PropNum": 60, "IsVipBuy": False,
             "PictureHeight": 180},
            {"ProductId": "D300", "Type": 1, "Name": "300颗钻石", "RMBNun": 30, "PropNum": 300, "IsVipBuy": False,
             "PictureHeight": 180},
            {"ProductId": "D680", "Type": 1, "Name": "680颗钻石", "RMBNun": 68, "PropNum": 680, "IsVipBuy": False,
             "PictureHeight": 220},
            {"ProductId": "VIP1M", "Type": 2, "Name": "白银会员（30天）", "RMBNun": 15, "PropNum": 30,
             "IsVipBuy": False, "VipType": 1, "PictureHeight": 150},
            {"ProductId": "VIP2Q", "Type": 2, "Name": "黄金会员（90天）", "RMBNun": 40, "PropNum": 90,
             "IsVipBuy": False, "VipType": 2, "PictureHeight": 150},
            {"ProductId": "D1000V", "Type": 1, "Name": "会员专享1000颗钻石", "RMBNun": 50, "PropNum": 1000,
             "IsVipBuy": True, "PictureHeight": 220},
        ],
        "Icons": [{"OrderId": n, "PropName": "头像%d" % n} for n in range(1, 10)],
        # Oldest first; the home page's message line runs the newest.
        "Messages": [
            {"Type": 1, "Name": "系统公告", "Text": "欢迎来到Orbelune云游戏！新用户登录即送300颗钻石。", "UpdateTime": "2024-05-01 10:00"},
            {"Type": 1, "Name": "维护", "Text": "5月15日凌晨2:00至6:00进行服务器维护，期间无法开始新游戏，已在游戏中的玩家不受影响。", "UpdateTime": "2024-05-12 12:00"},
            {"Type": 1, "Name": "活动", "Text": "周末双倍钻石：本周六、周日充值任意金额，额外赠送同等数量的钻石。", "UpdateTime": "2024-05-24 10:00"},
            {"Type": 1, "Name": "手柄", "Text": "手机也能当手柄：在个人中心打开“手机手柄”，用手机扫描二维码即可连接。", "UpdateTime": "2024-06-05 20:00"},
            # Longer than the three lines of a message card.
            {"Type": 1, "Name": "服务条款更新", "Text": (
                "为了给您提供更好的云游戏服务，我们更新了服务条款与隐私政策，主要变化如下："
                "一、游戏时长与钻石消耗的记录现在保留十二个月，您可以在个人中心的“我的钻石”中随时查看；"
                "二、手机号登录的账号可以在多台设备间同步游戏进度、收藏与历史记录；"
                "三、未成年人每日游戏时长将受到限制，具体规则以国家相关规定为准；"
                "四、我们不会向第三方出售您的个人信息。"
                "新条款自6月20日起生效，继续使用即表示您同意更新后的条款。"), "UpdateTime": "2024-06-12 09:00"},
            {"Type": 1, "Name": "活动", "Text": "暑期狂欢：会员购买钻石享专属优惠价格，活动持续到8月31日。", "UpdateTime": "2024-06-20 09:30"},
            {"Type": 1, "Name": "更新", "Text": "新增“全民运动会”专题，十款体育游戏等你来战。", "UpdateTime": "2024-07-02 18:00"},
        ],
        "RedeemCodes": [
            {"Code": "NIMBARRA2024", "Diamonds": 100, "MaxUses": 1000, "ValidUntil": "2099-12-31"},
            {"Code": "WELCOME888", "Diamonds": 88, "MaxUses": 1, "ValidUntil": "2099-12-31"},
            {"Code": "SUMMER2020", "Diamonds": 50, "MaxUses": 1000, "ValidUntil": "2020-08-31"},
        ],
        "GPUServers": [
            {"Name": "深圳1区", "Url": "10.21.1.11:9049"},
            {"Name": "深圳2区", "Url": "10.21.1.12:9049"},
            {"Name": "上海1区", "Url": "10.22.1.11:9049"},
            {"Name": "北京1区", "Url": "10.23.1.11:9049"},
            {"Name": "成都1区", "Url": "10.24.1.11:9049"},
            {"Name": "武汉1区", "Url": "10.25.1.11:9049"},
            {"Name": "广州1区", "Url": "10.26.1.11:9049"},
            {"Name": "杭州1区", "Url": "10.27.1.11:9049"},
            {"Name": "西安1区", "Url": "10.28.1.11:9049"},
            {"Name": "测试服", "Url": "10.20.0.15:9050"},
        ],
        "TaoBao": {"Url": "https://shop.nimbarra.test/taobao"},
        "SeedAccounts": seed_accounts(),
    }
    return catalogue


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(build(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
