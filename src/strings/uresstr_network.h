// Named texts: network ports (a sensor behind a serial server) and the line speed
// that is set on the server. Expanded inside uresstr_texts.h; no include guard.
FLS_RESSTR(msg_net_bad_address,   QT_TRANSLATE_NOOP("uresstr", "неверный сетевой адрес %1: нужен tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ"))
FLS_RESSTR(msg_net_refused,       QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: соединение отклонено"))
FLS_RESSTR(msg_net_unreachable,   QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: узел недоступен (%3)"))
FLS_RESSTR(msg_net_timeout,       QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: нет ответа за %3 с"))
FLS_RESSTR(msg_net_not_found,     QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: имя узла не найдено"))
FLS_RESSTR(msg_net_closed,        QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: сервер закрыл соединение"))
FLS_RESSTR(msg_net_failed,        QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: %3"))
FLS_RESSTR(msg_net_comport_refused, QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: отказ в согласовании COM-PORT-OPTION (RFC 2217)"))
FLS_RESSTR(msg_net_no_ack,        QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: настройка не подтверждена: %3"))
FLS_RESSTR(msg_net_other_value,   QT_TRANSLATE_NOOP("uresstr", "сервер %1, порт %2: настройка отклонена: %3 %4 вместо %5"))
FLS_RESSTR(msg_net_set_baud,      QT_TRANSLATE_NOOP("uresstr", "скорость"))
FLS_RESSTR(msg_net_set_datasize,  QT_TRANSLATE_NOOP("uresstr", "биты данных"))
FLS_RESSTR(msg_net_set_parity,    QT_TRANSLATE_NOOP("uresstr", "четность"))
FLS_RESSTR(msg_net_set_stopsize,  QT_TRANSLATE_NOOP("uresstr", "стоповые биты"))
// A search over a raw TCP port: the server's line speed cannot be changed from here.
FLS_RESSTR(msg_net_fixed_speed,   QT_TRANSLATE_NOOP("uresstr", "Скорость порта %1 задается на сервере и отсюда не меняется: поиск только на %2 бит/с"))
// A speed change over a raw TCP port: the sensor took it, the server still has the old one.
FLS_RESSTR(msg_net_set_gateway,   QT_TRANSLATE_NOOP("uresstr", "Установите скорость %1 бит/с на сервере порта %2 вручную: отсюда она не меняется"))
// A network port that did not open: the port and its reason.
FLS_RESSTR(msg_net_connect_fail,  QT_TRANSLATE_NOOP("uresstr", "Нет связи с сервером порта %1 (%2)"))
