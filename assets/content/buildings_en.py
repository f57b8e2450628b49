# The English edition of the buildings and ordinances: for each Japanese
# name in buildings.py, its English name and sentence. The figures stay in
# buildings.py, the one place for them. make_content.py --edition en writes
# en/*.txt from these.
#
# Names are short enough for the build list. The station's family all start
# with "St" and the town hall's with "To" (a rebuild replaces the first tile
# whose name starts with the same two letters, as the first character does in
# Japanese); no other building starts with either (check_content.py).
# Texts hold no ASCII comma, semicolon or double quote (the definition
# format ends a text there): sentences are built around them.
#
# 住みよさ is "Charm" and にぎわい is "Buzz" in every text (short enough for the
# figures row under a description).

MAYOR = {
    "公園": ("Park", "A playground for children. Makes the homes around it nicer."),
    "木造住宅": ("Wooden House", "A single-storey house with a tiled roof. Cheap and quick to build."),
    "よろず屋": ("General Store", "A little shop selling a bit of everything. Livens up the street."),
    "銭湯": ("Bathhouse", "A big tub and Mount Fuji on the wall. Where the town unwinds."),
    "木造アパート": ("Wooden Flats", "Two floors of shared housing for young people who come to work."),
    "小学校": ("Primary School", "A school with wooden classrooms. Once built it stays for good."),
    "診療所": ("Clinic", "The town doctor. People feel safe settling down nearby."),
    "公団住宅": ("Housing Estate", "Concrete flats with the latest dining kitchens."),
    "商店街": ("Shopping Arcade", "A row of shops under one roof. Crowds gather all day."),
    "ボウリング場": ("Bowling Alley", "Bowling is all the rage. Young people pack the lanes."),
    "スーパー": ("Supermarket", "A new kind of shop where you serve yourself."),
    "中学校": ("Middle School", "A three-storey concrete school. Once built it stays for good."),
    "鉄筋アパート": ("Concrete Flats", "Four sturdy floors of homes that do not catch fire easily."),
    "市民プール": ("Public Pool", "Packed every summer. Once built it stays for good."),
    "ファミレス": ("Family Diner", "Families start eating out. Queues form every weekend."),
    "図書館": ("Library", "A quiet place to read. Once built it stays for good."),
    "分譲マンション": ("Condominium", "Seven floors of dream homes for sale. And what a view!"),
    "総合病院": ("General Hospital", "A large hospital. Once built it stays for good."),
    "コンビニ": ("Corner Store", "A handy shop that stays open all night long."),
    "商業ビル": ("Fashion Building", "Boutique after boutique. This is where trends begin."),
    "リゾートホテル": ("Resort Hotel", "Boom times bring the tourists flooding in."),
    "オフィスビル": ("Office Building", "Companies move in and keep the local economy humming."),
    "高層マンション": ("High-rise Flats", "Twenty floors of homes. Room for a great many people."),
    "美術館": ("Art Museum", "A town with a taste for culture. Once built it stays for good."),
    "ホームセンター": ("DIY Superstore", "A big out-of-town store. People drive in to shop."),
    "防災公園": ("Refuge Park", "A shelter in a disaster. Once built it stays for good."),
    "老人ホーム": ("Care Home", "A home where older people can live in peace and comfort."),
    "シネコン": ("Multiplex", "A cinema with many screens under one roof."),
    "ショッピングモール": ("Shopping Mall", "A giant shopping centre where you can spend the whole day."),
    "ガラスのオフィス": ("Glass Offices", "A sleek glass office block. Tech companies move in."),
    "タワーマンション": ("Sky Tower Flats", "Forty floors high. Living up close to the sky."),
    "子育て支援センター": ("Family Centre", "Support for young families. Once built it stays for good."),
    "エコ住宅": ("Eco House", "An energy-saving house with solar panels on the roof."),
    "複合商業施設": ("Mixed-use Complex", "Shops and offices and homes all in one building."),
    "スマートタワー": ("Smart Tower", "A skyscraper of homes that uses its energy wisely."),
    "シェアハウス": ("Share House", "A new way of living: many people under one roof."),
}

AUTO = {
    "農家": "Farmhouse",
    "木造平屋": "Bungalow",
    "長屋": "Row Houses",
    "文化住宅": "Terrace Flats",
    "二階建て住宅": "Two-storey House",
    "建売住宅": "Ready-built House",
    "ハイツ": "Garden Heights",
    "コーポ": "Maisonettes",
    "ワンルームマンション": "One-room Flats",
    "中層マンション": "Mid-rise Flats",
    "デザイナーズ住宅": "Designer House",
    "賃貸マンション": "Rental Flats",
    "二世帯住宅": "Two-family House",
    "高層賃貸マンション": "High-rise Rentals",
    "駄菓子屋": "Sweet Shop",
    "八百屋": "Greengrocer",
    "喫茶店": "Coffee Shop",
    "町工場": "Small Factory",
    "雑居ビル": "Mixed Block",
    "ゲームセンター": "Video Arcade",
    "テナントビル": "Office Block",
    "ペンシルビル": "Pencil Building",
    "百円ショップ": "100-Yen Shop",
    "ハンバーガー店": "Burger Bar",
    "ネットカフェ": "Internet Cafe",
}

EVENT = {
    "駅舎": ("Station", "The town's front door: a small wooden station."),
    "役場": ("Town Office", "Let's build the town office. The only choice this year."),
    "駅舎(鉄筋)": ("Station (concrete)", "The station has been rebuilt in concrete."),
    "文化会館": ("Culture Hall", "Paid for with national help. The only choice this year."),
    "役所": ("Town Hall", "The town office has grown into a proper town hall."),
    "駅ビル": ("Station Building", "The station is now a building full of shops."),
    "ふるさと記念館": ("Heritage Museum", "Built with the hometown grant. The only choice this year."),
    "役所(新庁舎)": ("Town Hall (new)", "The town hall has moved into a new glass building."),
    "駅ビル(新駅舎)": ("Station (new)", "The station has a grand new roof and concourse."),
    "防災センター": ("Safety Centre", "Built after the great quake. The only choice this year."),
}

# Ordinance names stand alone in the list (its heading says what they are)
# and are followed by "ordinance" in the question that confirms one.
ORDINANCES = {
    "緑化条例": "Greenery",
    "商業振興条例": "Commerce",
    "公害防止条例": "Clean Air",
    "住宅促進条例": "Housing",
    "リゾート条例": "Resorts",
    "行財政改革": "Lean Budget",
    "子育て支援条例": "Child Care",
    "観光立町条例": "Tourism",
    "防災条例": "Safety",
}

# The figures line under a description and the question before it.
STATS = "Pop {residents}  Charm +{a}  Buzz +{b}"
QUESTION = "Build the {name}?"
AUTO_SENTENCE = "A {name} that springs up by itself."
