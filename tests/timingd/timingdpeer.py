"""An outside peer of the timing daemon's messages, with classes that protoc
generated from our schema files and nothing of the program's own code.

Reads lines "TypeName HEX" from standard input: parses each with its class and
writes it again ("TypeName HEX"). Then writes its own messages, built from
field values, as "PEER name TypeName HEX".
"""
import sys

sys.path.insert(0, sys.argv[1])
import proto_common_pb2
import proto_timingd_pb2 as td
import proto_timingd_kov3_pb2
import proto_timingd_orvix_pb2
import proto_timingd_qs3_pb2

MODULES = [td, proto_common_pb2, proto_timingd_kov3_pb2, proto_timingd_qs3_pb2, proto_timingd_orvix_pb2]


def message_class(name):
    for module in MODULES:
        if hasattr(module, name):
            return getattr(module, name)
    raise SystemExit("unknown message " + name)


for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    name, _, text = line.partition(' ')
    message = message_class(name)()
    message.ParseFromString(bytes.fromhex(text))
    print(name, message.SerializeToString().hex())

own = []
impulse = td.EventInput(eventid=2147483647, ticks=4320000000, type=5, edge=td.EDGE_FALLING)
own.append(("impulse", impulse))
own.append(("radio start", td.EventInput(eventid=1, ticks=-7, type=176, edge=td.EDGE_UNDEFINED)))
envelope = td.EventTimingEnvelope(eventId=9)
envelope.EventStavik.data = b"\x00\xff\x00"
envelope.EventStavik.btdevice_name = "Pod \u00e8"
envelope.EventStavik.ticks_is_utc = True
envelope.EventStavik.radio_input = td.EventStavik.BT_DEVICE
own.append(("stavik", envelope))
own.append(("quality", td.EventRadioSignalQuality(eventid=3, quality=-0.0)))
request = td.Request()
request.confirmEvent.id = "A"
request.confirmEvent.eventId = 5
request.confirmEvent.ack = True
own.append(("confirm", request))
reply = td.Reply()
pod = reply.orbelo.orbelos.add()
pod.line_index = 2
pod.is_present = True
pod.line_status = 1
reply.orbelo.orbelos.add()
own.append(("orbelo", reply))
mask = td.Reply()
mask.evtMask.kov3.mask_neg_edge = -1
own.append(("mask", mask))
event = td.Event()
event.EventKeyboard.scanCode = 30
event.EventKeyboard.pressed = True
own.append(("keyboard", event))
for label, message in own:
    print("PEER", label.replace(' ', '_'), type(message).__name__, message.SerializeToString().hex())
