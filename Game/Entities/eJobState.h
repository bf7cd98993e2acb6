#pragma once
// The jobs a person can take. Each job is a small state machine of numbered sub-states that
// the person runs once per world tick (OUnit::GameRefresh); the world queues the workers' jobs
// and offers them to the unemployed. 0, 9 and anything above 23 do nothing.

enum eJobState : int {
    JOB_NONE = 0,
    JOB_GOTO_EAT = 1,           // hungry: home to eat, or to the tavern queue
    JOB_KID = 2,                // a child playing until it grows up
    JOB_UNEMPLOYED_WELCOME = 3, // a newcomer without work moving in
    JOB_UNEMPLOYED = 4,         // wandering, free for queued work
    JOB_HOUSE_INSIDE = 5,       // the woman at home who bears the children
    JOB_HOUSE_INSIDE_WELCOME = 6,
    JOB_HOUSE_GARDEN_WELCOME = 7,
    JOB_HOUSE_GARDEN = 8, // work in the home's garden or orchard
    JOB_UNUSED = 9,
    JOB_BUILDER = 10,
    JOB_TRANSPORT_WORKER = 11,
    JOB_ZOVEROVE = 12, // the story characters on the island
    JOB_VUZEDE = 13,
    JOB_ZAVORUD = 14,
    JOB_VAVIDADO = 15,
    JOB_VAVIDADO_OUTRO = 16,
    JOB_QUEEN = 17,
    JOB_SHIP_BASKET = 18, // riding in the airship's basket
    JOB_TAVERNQUEUE = 19,
    JOB_MENU = 20, // pacing behind the main menu
    JOB_WINDMILL = 21,
    JOB_SAWMILL = 22,
    JOB_HAPPY_END = 23, // everybody, once the palace's firework has started
    JOB_STATE_COUNT = 24,
};
