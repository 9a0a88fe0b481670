# Scene 4 of the play scenes (build index 4): a placeholder corridor to its exit until its rooms are built.
from common import *
from resources import STAND_Y
from scenes import place_player, player_node, game_canvas, sun, floor, floor_tiles, walls, zone, shape


class Level4:
    name = "Level4"
    start = (0, STAND_Y, -3)
    finish = (0, 1.0, 6)
    hint = "Hint: walk to the exit."

    def __init__(self):
        ids = self.ids = Ids()
        self.p, pid, hold, pocket = place_player(ids, self.start)
        canvas, self.panels = game_canvas(ids, pid, self.hint)
        objs = [player_node(self.p, self.panels), canvas, sun(ids)]
        objs.append(floor("Floor", ids, [("Corridor", (0, -0.5, 2), (4.6, 1, 12.6))], floor_tiles("Corridor", -2, 2, -4, 8)))
        objs.append(walls("Walls", ids, [
            ("West", (-2.15, 2.1, 2), (0.3, 4.2, 12.6), "Materials/Wall"),
            ("East", (2.15, 2.1, 2), (0.3, 4.2, 12.6), "Materials/Wall"),
            ("South", (0, 2.1, -4.15), (4.6, 4.2, 0.3), "Materials/Wall"),
            ("North", (0, 2.1, 8.15), (4.6, 4.2, 0.3), "Materials/Wall")]))
        objs.append(zone(ids, "Exit", "Finish", self.finish, (3.6, 2.0, 1.6), children=[
            shape("Pad", "Cube", (0, -0.98, 0), (3.6, 0.04, 1.6), "Materials/Exit", collider=False)]))
        self.objects = objs

    def scene(self):
        return {"name": self.name, "objects": self.objects}

    def play(self, s):
        s.walk(10, "W", 150)
        s.then(4, "dump pt-level4-win.json")
